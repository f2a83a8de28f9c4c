// quarn-rawhost: hosts a VST3 bundle's editor through the SDK's interfaces alone, on an X server of
// its own, with a run loop that either keeps calling the plug-in's descriptor handlers or, as some
// hosts' loops do, calls each only once. It reports whether the editor drew, what a click on a
// switch did, and whether a change the host makes through the controller after a block that said
// "playing", with no block after it, reached the processor and the editor. Then it closes the
// editor and the plug-in, the editor first or (as some hosts do) last, and reports what the plug-in
// left registered in the run loop, whose unregister calls remove every entry of a handler or, as
// in some hosts, one per call. With `--other-editor`, a second instance's editor opens beside the
// first before that closes, and the host's loop goes on ticking or, as in some hosts, stops its
// tick: does the second still draw and answer?
//
//   quarn-rawhost BUNDLE [--run-loop once|persistent] [--unregister all|one]
//                 [--close editor-first|plugin-first] [--other-editor none|loop-ticks|tick-stops]
//                 [--switch TITLE X Y] [--picture FILE.ppm]

#include "EditorWindow.h"
#include "PluginModule.h"
#include "PrivateDisplay.h"

#include <chrono>
#include <cstring>
#include <functional>
#include <iostream>

namespace
{
using namespace RawHost;

struct Options
{
    std::string bundle, picture, switchTitle = "Warm";
    HostRunLoop::Handlers handlers = HostRunLoop::Handlers::persistent;
    HostRunLoop::Removal removal = HostRunLoop::Removal::all;
    bool pluginClosedFirst = false;
    enum class OtherEditor
    {
        none,
        loopTicks,
        tickStops
    } otherEditor = OtherEditor::none;
    int switchX = 456, switchY = 144; // the middle of the Warm switch in the 800 by 480 window
};

bool parse (int argc, char* argv[], Options& o)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--run-loop" && i + 1 < argc)
            o.handlers =
                std::strcmp (argv[++i], "once") == 0 ? HostRunLoop::Handlers::once : HostRunLoop::Handlers::persistent;
        else if (arg == "--unregister" && i + 1 < argc)
            o.removal =
                std::strcmp (argv[++i], "one") == 0 ? HostRunLoop::Removal::onePerCall : HostRunLoop::Removal::all;
        else if (arg == "--close" && i + 1 < argc)
            o.pluginClosedFirst = std::strcmp (argv[++i], "plugin-first") == 0;
        else if (arg == "--other-editor" && i + 1 < argc)
        {
            const std::string value = argv[++i];
            o.otherEditor = value == "loop-ticks"   ? Options::OtherEditor::loopTicks
                            : value == "tick-stops" ? Options::OtherEditor::tickStops
                                                    : Options::OtherEditor::none;
        }
        else if (arg == "--picture" && i + 1 < argc)
            o.picture = argv[++i];
        else if (arg == "--switch" && i + 3 < argc)
        {
            o.switchTitle = argv[++i];
            o.switchX = std::atoi (argv[++i]);
            o.switchY = std::atoi (argv[++i]);
        }
        else if (o.bundle.empty())
            o.bundle = arg;
        else
            return false;
    }
    return !o.bundle.empty();
}

// Runs the loop until the condition holds or the time is up; the milliseconds it took, or -1.
long long runUntil (HostRunLoop& loop, const std::function<bool()>& condition, int timeoutMs)
{
    const auto start = std::chrono::steady_clock::now();
    const auto elapsed = [&] {
        return std::chrono::duration_cast<std::chrono::milliseconds> (std::chrono::steady_clock::now() - start).count();
    };
    while (!condition())
    {
        if (elapsed() >= timeoutMs)
            return -1;
        loop.run (20);
    }
    return elapsed();
}

// The value of the last edit the plug-in reported for the parameter since `from`, as text.
std::string lastEdit (const ComponentHandler& handler, Steinberg::Vst::ParamID id, size_t from)
{
    std::string result = "none";
    const auto edits = handler.edits();
    for (auto i = from; i < edits.size(); ++i)
        if (edits[i].id == id)
            result = std::to_string (static_cast<int> (edits[i].value + 0.5));
    return result;
}

bool editedSince (const ComponentHandler& handler, Steinberg::Vst::ParamID id, size_t from)
{
    return lastEdit (handler, id, from) != "none";
}
// A second instance's editor opens, its frame handing out a run-loop object of its own over the same
// loop, as some hosts' frames do; then the first editor closes, and the host's loop goes on ticking
// or stops its tick. Reports the host's calls to the plug-in in the half second after the close,
// whether a click on the second editor's switch reached the host and how soon the second editor
// showed it (-1: not within two seconds).
bool closeBesideOther (PluginModule& module, HostRunLoop& loop, EditorWindow& first, ComponentHandler& otherHandler,
                       const Options& options)
{
    std::string error;
    auto other = module.createInstance (otherHandler, error);
    const auto switchId = other ? module.findParameter (*other, options.switchTitle) : std::nullopt;
    RunLoopFront front (loop);
    PlugFrame frame (front);
    EditorWindow window; // over the first one, which stays open beneath it when its editor closes
    if (!switchId || !window.isOpen() || !window.attach (*other->controller, frame, error))
    {
        std::cerr << "quarn-rawhost: the other editor: " << error << "\n";
        return false;
    }

    const auto drawn = [&]
    {
        const auto picture = window.capture();
        return picture.hostColourShare < 0.01 && picture.distinctColours >= 64;
    };
    std::cout << "other-drawn-after-ms " << runUntil (loop, drawn, 15000) << "\n";

    first.detach();
    if (options.otherEditor == Options::OtherEditor::tickStops)
        loop.stopTick();

    const auto timerCalls = loop.timerCalls();
    const auto handlerCalls = loop.handlerCalls();
    loop.run (500);
    std::cout << "after-close-timer-calls " << loop.timerCalls() - timerCalls << "\n"
              << "after-close-descriptor-calls " << loop.handlerCalls() - handlerCalls << "\n";

    const auto before = window.capturePixels();
    const auto from = otherHandler.edits().size();
    window.click (options.switchX, options.switchY);
    runUntil (
        loop, [&] { return editedSince (otherHandler, *switchId, from); }, 2000);
    std::cout << "other-click " << options.switchTitle << "=" << lastEdit (otherHandler, *switchId, from) << "\n";
    std::cout << "other-redrawn-after-ms "
              << runUntil (
                     loop, [&] { return window.capturePixels() != before; }, 2000)
              << "\n";

    window.detach();
    PluginModule::release (*other);
    return true;
}
} // namespace

int main (int argc, char* argv[])
{
    // Each line reaches the reader as written, also when the plug-in crashes the host.
    std::cout << std::unitbuf;

    Options options;
    if (!parse (argc, argv, options))
    {
        std::cerr << "usage: quarn-rawhost BUNDLE [--run-loop once|persistent] [--unregister all|one] "
                     "[--close editor-first|plugin-first] [--other-editor none|loop-ticks|tick-stops] "
                     "[--switch TITLE X Y] [--picture FILE.ppm]\n";
        return 2;
    }

    PrivateDisplay privateDisplay;
    if (!privateDisplay.started())
    {
        std::cerr << "quarn-rawhost: Xvfb did not start\n";
        return 1;
    }

    HostRunLoop loop (options.handlers, options.removal);
    HostApplication host (nullptr); // as in some hosts, the run loop comes with the editor's frame only
    PlugFrame frame (loop);
    ComponentHandler handler, reopenedHandler;
    std::string error;

    auto module = PluginModule::load (options.bundle, host, error);
    auto instance = module ? module->createInstance (handler, error) : std::nullopt;
    const auto switchId = instance ? module->findParameter (*instance, options.switchTitle) : std::nullopt;
    if (!switchId)
    {
        std::cerr << "quarn-rawhost: " << (error.empty() ? "no parameter " + options.switchTitle : error) << "\n";
        return 1;
    }

    std::cout << "run-loop " << (options.handlers == HostRunLoop::Handlers::once ? "once" : "persistent") << "\n"
              << "unregister " << (options.removal == HostRunLoop::Removal::onePerCall ? "one" : "all") << "\n";
    std::cout << "block-playing " << (module->processBlock (*instance, true) ? "processed" : "failed") << "\n";

    EditorWindow window;
    if (!window.isOpen() || !window.attach (*instance->controller, frame, error))
    {
        std::cerr << "quarn-rawhost: " << error << "\n";
        return 1;
    }

    // Drawn: the editor covers its window with a picture of many colours.
    EditorWindow::Picture picture;
    const auto drawnMs = runUntil (
        loop,
        [&]
        {
            picture = window.capture();
            return picture.hostColourShare < 0.01 && picture.distinctColours >= 64;
        },
        15000);
    picture = window.capture (options.picture);
    std::cout << "handler-calls " << loop.handlerCalls() << "\n"
              << "drawn-after-ms " << drawnMs << "\n"
              << "distinct-colours " << picture.distinctColours << "\n"
              << "host-colour-percent " << static_cast<int> (picture.hostColourShare * 100.0 + 0.5) << "\n";

    const auto click = [&] (const char* label)
    {
        const auto from = handler.edits().size();
        window.click (options.switchX, options.switchY);
        runUntil (
            loop, [&] { return editedSince (handler, *switchId, from); }, 10000);
        std::cout << label << " " << options.switchTitle << "=" << lastEdit (handler, *switchId, from) << "\n";
    };
    click ("click-edit");

    // The host turns the switch off through the controller, as from its own parameter list, 0.1 s
    // after a block that said "playing" and with no block after it: a user who stops the transport
    // and then changes a parameter. A project saved meanwhile and reopened holds what the processor has.
    auto reopened = module->createInstance (reopenedHandler, error);
    module->processBlock (*instance, true);
    loop.run (100);
    instance->controller->setParamNormalized (*switchId, 0.0);
    const auto savedAfterMs = runUntil (
        loop,
        [&]
        {
            return reopened && module->copyState (*instance, *reopened) &&
                   reopened->controller->getParamNormalized (*switchId) < 0.5;
        },
        1000);
    std::cout << "host-change-saved-after-ms " << savedAfterMs << "\n";
    if (reopened && module->copyState (*instance, *reopened))
        std::cout << "reopened-after-host-change " << options.switchTitle << "="
                  << static_cast<int> (reopened->controller->getParamNormalized (*switchId) + 0.5) << "\n";
    else
        std::cout << "reopened-after-host-change failed\n";
    if (reopened)
        PluginModule::release (*reopened);

    // The editor shows what the host set: a click turns the switch back on.
    click ("click-after-host-change");

    // Only where the host stops serving the plug-in's descriptors does the plug-in need a fast timer.
    std::cout << "timers-registered " << loop.timersRegistered() << "\n"
              << "timer-interval-ms " << loop.fastestTimerMs() << "\n";

    if (options.otherEditor != Options::OtherEditor::none)
    {
        ComponentHandler otherHandler;
        if (!closeBesideOther (*module, loop, window, otherHandler, options))
            return 1;
    }

    if (options.pluginClosedFirst)
    {
        // The host lets go of the plug-in while its editor stays open and keeps ticking.
        PluginModule::release (*instance);
        loop.run (300);
        window.detach();
    }
    else
    {
        window.detach();
        PluginModule::release (*instance);
    }
    std::cout << "registrations-after-close " << loop.descriptorsRegistered() + loop.timersRegistered() << "\n";

    // On its next turn the loop lets go of the handlers the plug-in unregistered, and at its end of
    // any left registered.
    loop.run (100);
    std::cout << "closed\n";
    return 0;
}
