#include "Checks.h"
#include "HostHelpers.h"

#include <X11/Xlib.h>

#include <clocale>
#include <cstdlib>
#include <locale.h>

#include <thread>

namespace Validation
{
namespace
{
    constexpr int openMs = 200;

    bool displayAvailable()
    {
        if (auto* display = XOpenDisplay (nullptr))
        {
            XCloseDisplay (display);
            return true;
        }
        return false;
    }

    void pump (int ms)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
    }

    // The plug-in's editor in a top-level window, as a host shows it.
    class EditorWindow final : public juce::DocumentWindow
    {
    public:
        explicit EditorWindow (juce::AudioProcessorEditor& editor)
            : juce::DocumentWindow ("Quarn", juce::Colours::black, 0, true)
        {
            setUsingNativeTitleBar (true);
            setContentNonOwned (&editor, true);
            setVisible (true);
        }
    };

    // Opens the editor, keeps it up while the message loop runs, then closes it; false when
    // the plug-in offers no editor.
    struct OpenEditor
    {
        explicit OpenEditor (TestHost::Plugin& plugin)
        {
            editor.reset (plugin.instance().createEditorIfNeeded());
            if (editor != nullptr)
                window = std::make_unique<EditorWindow> (*editor);
        }

        ~OpenEditor() { close(); }

        void close()
        {
            window.reset();
            editor.reset();
        }

        std::unique_ptr<juce::AudioProcessorEditor> editor;
        std::unique_ptr<EditorWindow> window;
    };

    // Processes noise on its own thread, optionally automating random parameters, until stopped.
    class AudioThread
    {
    public:
        AudioThread (TestHost::Plugin& p, bool automateParameters, juce::int64 seed)
            : plugin (p)
            , automate (automateParameters)
            , random (seed)
            , thread ([this] { run(); })
        {
        }

        ~AudioThread() { stop(); }

        void stop()
        {
            running = false;
            if (thread.joinable())
                thread.join();
        }

        juce::String failure;

    private:
        void run()
        {
            juce::AudioBuffer<float> buffer (2, 512);
            const auto& params = plugin.instance().getParameters();
            while (running && failure.isEmpty())
            {
                if (automate)
                    for (int i = 0; i < 4; ++i)
                        if (auto* p = params[random.nextInt (params.size())];
                            p != plugin.instance().getBypassParameter())
                            p->setValueNotifyingHost (randomValueFor (*p, random));

                fill (buffer, 512, Signal::noise, 48000.0, 0, random, 0.5f);
                plugin.process (buffer);
                if (const auto bad = findBadSample (buffer, 2, 512))
                    failure = *bad + " while the editor was opened or closed";
                std::this_thread::sleep_for (std::chrono::milliseconds (2));
            }
        }

        TestHost::Plugin& plugin;
        const bool automate;
        juce::Random random;
        std::atomic<bool> running{true};
        std::thread thread;
    };

    void openAndCloseCycles (ValidationRun& run, TestHost::Plugin& plugin)
    {
        for (int cycle = 0; cycle < 20; ++cycle)
        {
            run.progress ("editor cycle " + juce::String (cycle));
            OpenEditor open (plugin);
            if (open.editor == nullptr)
                return run.fail ("the plug-in gave no editor in cycle " + juce::String (cycle));
            pump (openMs);
        }
    }

    // The plug-in's own window, as a host embeds it: 800 by 480, of fixed size, and staying so
    // when the host resizes the window around it.
    void attachAndResize (ValidationRun& run, TestHost::Plugin& plugin)
    {
        run.progress ("the editor attached to a window and resized by the host");
        OpenEditor open (plugin);
        if (open.editor == nullptr)
            return run.fail ("the plug-in gave no editor");
        pump (openMs);

        auto& editor = *open.editor;
        const auto size = [] (const juce::Component& c)
        { return juce::String (c.getWidth()) + " x " + juce::String (c.getHeight()); };
        if (editor.getWidth() != 800 || editor.getHeight() != 480)
            run.fail ("the editor opened at " + size (editor) + ", not 800 x 480");
        if (editor.isResizable())
            run.fail ("the editor says it can be resized");
        if (editor.getPeer() == nullptr || !editor.isShowing())
            run.fail ("the editor is not showing in its window");

        for (const auto& [w, h] : {std::pair{1000, 700}, {400, 300}, {800, 480}})
        {
            editor.setSize (w, h);
            pump (openMs / 4);
            for (auto* embedded : editor.getChildren())
                if (embedded->getWidth() != 800 || embedded->getHeight() != 480)
                    run.fail ("resized by the host to " + juce::String (w) + " x " + juce::String (h) +
                              ", the plug-in's view became " + size (*embedded));
        }
        open.close();
        pump (openMs / 4);
    }

    void openWhileProcessing (ValidationRun& run, TestHost::Plugin& plugin, bool automate, const char* what)
    {
        run.progress (what);
        plugin.prepare (2, 48000.0, 512);
        AudioThread audio (plugin, automate, run.random.nextInt64());
        {
            OpenEditor open (plugin);
            pump (openMs);
            if (automate)
            {
                // Let the automation reach the open editor, then close it mid-stream.
                pump (openMs);
            }
        }
        pump (openMs / 2);
        audio.stop();
        if (audio.failure.isNotEmpty())
            run.fail (audio.failure + " (" + what + ")");
    }

    // The first of these locales the machine has; none when it has only "C".
    const char* localeOtherThanC()
    {
        for (const auto* name : {"de_DE.UTF-8", "C.UTF-8"})
            if (auto locale = newlocale (LC_ALL_MASK, name, static_cast<locale_t> (nullptr)))
            {
                freelocale (locale);
                return name;
            }
        return nullptr;
    }

    // A host may keep the process in the "C" locale, whatever its environment names, so that the
    // numbers it writes (sessions, presets) keep their decimal point. Loading the plug-in and
    // drawing its editor must leave it there.
    void checkLocaleUnderACHost (ValidationRun& run)
    {
        const auto* environmentLocale = localeOtherThanC();
        if (environmentLocale == nullptr)
            return run.note ("note: no locale but \"C\" on this machine; a host left in \"C\" was not tried");

        const juce::String userLocale (std::setlocale (LC_ALL, nullptr));
        const auto* previousLcAll = std::getenv ("LC_ALL");
        const std::string savedLcAll = previousLcAll != nullptr ? previousLcAll : "";
        setenv ("LC_ALL", environmentLocale, 1);
        std::setlocale (LC_ALL, "C");
        if (auto plugin = run.load (6))
        {
            OpenEditor open (*plugin);
            pump (openMs);
        }
        const juce::String after (std::setlocale (LC_ALL, nullptr));
        if (after != "C")
            run.fail (juce::String ("a host in the \"C\" locale, started with LC_ALL=") + environmentLocale +
                      ", was switched to \"" + after + "\" by loading the plug-in and drawing its editor");

        if (previousLcAll != nullptr)
            setenv ("LC_ALL", savedLcAll.c_str(), 1);
        else
            unsetenv ("LC_ALL");
        std::setlocale (LC_ALL, userLocale.toRawUTF8());
    }

    // The host closes a project: the editor goes, then at once the plug-in, both while audio
    // was running and without the message loop in between.
    void destroyWithEditorOpen (ValidationRun& run)
    {
        auto plugin = run.load (6);
        if (plugin == nullptr)
            return;

        run.progress ("destroying the plug-in with its editor open");
        plugin->prepare (2, 48000.0, 512);
        auto audio = std::make_unique<AudioThread> (*plugin, true, run.random.nextInt64());
        auto open = std::make_unique<OpenEditor> (*plugin);
        pump (openMs);

        audio->stop();
        open.reset();
        plugin.reset();
        if (audio->failure.isNotEmpty())
            run.fail (audio->failure + " (before destroying the plug-in)");

        // Anything the plug-in left queued runs now, after it is gone.
        pump (500);
    }
} // namespace

void checkEditor (ValidationRun& run)
{
    run.beginCheck (
        6, "editor: its own 800 by 480 window attached and resized, open and close cycles, opening while processing, "
           "closing under automation, destroying with it open");

    if (!displayAvailable())
    {
        run.skip ("no X display (DISPLAY is \"" + juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}) +
                  "\"); run under xvfb-run to include the editor");
        return run.endCheck();
    }

    // First, before any editor of this process has drawn text.
    checkLocaleUnderACHost (run);

    if (auto plugin = run.load (6))
    {
        if (!plugin->instance().hasEditor())
            run.fail ("the plug-in says it has no editor");

        attachAndResize (run, *plugin);
        openAndCloseCycles (run, *plugin);
        openWhileProcessing (run, *plugin, false, "opening the editor while audio runs on another thread");
        openWhileProcessing (run, *plugin, true, "closing the editor while automation runs");
    }

    destroyWithEditorOpen (run);

    if (const auto locale = ValidationRun::currentLocale(); locale != run.localeAtStart)
        run.fail ("the process locale changed from \"" + run.localeAtStart + "\" to \"" + locale + "\"");

    run.endCheck();
}
} // namespace Validation
