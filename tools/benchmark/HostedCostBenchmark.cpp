// What a plug-in costs a host, measured the way a user feels it, side by side with a yardstick
// plug-in: the editor's CPU while idle and while audio runs, the time from asking for the editor to
// its first paint on screen, and the time a fresh host process takes for its first instance.
//
//     quarn-cost-bench <plug-in.vst3> <yardstick.vst3> [--rounds 5] [--seconds 3]
//
// Every figure comes from a fresh child process of this program; the rounds interleave the two
// plug-ins so that a busy moment of a shared machine falls on both. Needs a display (Xvfb).
#include "PluginHost.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <sys/resource.h>

#include <atomic>
#include <cmath>
#include <iostream>
#include <map>
#include <thread>

namespace
{
// The same rate and block size are used to load the plug-in, to prepare it and to pace the audio
// thread.
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
// This is the number of reopens after the first. Their median is reported as openLaterMs.
constexpr int laterOpens = 3;

double nowMs()
{
    return juce::Time::getMillisecondCounterHiRes();
}

double cpuSeconds()
{
    // RUSAGE_SELF counts every thread of the process, so the audio player's processing time is
    // included.
    rusage usage{};
    getrusage (RUSAGE_SELF, &usage);
    const auto seconds = [] (const timeval& t) { return (double)t.tv_sec + (double)t.tv_usec * 1e-6; };
    return seconds (usage.ru_utime) + seconds (usage.ru_stime);
}

void pump (double ms)
{
    // The time is clamped to at least 1 ms, because very short requests would otherwise round to
    // 0.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (juce::jmax (1, juce::roundToInt (ms)));
}

std::unique_ptr<TestHost::Plugin> load (const juce::String& bundle)
{
    juce::String error;
    auto plugin = TestHost::Plugin::load (juce::File (bundle), sampleRate, blockSize, error);
    if (plugin == nullptr)
        std::cerr << "cannot load " << bundle << ": " << error << "\n";
    return plugin;
}

// A host window in a colour no plug-in paints, holding the plug-in's editor.
class HostWindow final : public juce::Component
{
public:
    // The colour is RGB without alpha, matching the 24-bit value ScreenProbe::pixel returns. paint
    // adds the alpha back.
    static constexpr juce::uint32 hostColour = 0xff00ff;

    explicit HostWindow (juce::AudioProcessorEditor& e)
        : editor (e)
    {
        setOpaque (true);
        addAndMakeVisible (editor);
        // The window matches the editor's size, so the window's centre is also the editor's
        // centre.
        setSize (editor.getWidth(), editor.getHeight());
        addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
        setVisible (true);
    }

    // Any pixel the editor has not painted reads back as hostColour. That is how openEditor tells
    // "not painted yet" apart.
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff000000 | hostColour)); }

private:
    juce::AudioProcessorEditor& editor;
};

// Reads one pixel of a window as the screen shows it, through a connection of its own.
class ScreenProbe
{
public:
    ScreenProbe() { display = XOpenDisplay (nullptr); }
    ~ScreenProbe()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    juce::uint32 pixel (juce::Component& window, int x, int y)
    {
        // This is the X window id of the component's peer. It is 0 when the component has no peer,
        // and a 0 id returns 0 without querying.
        const auto id = (Window)(juce::pointer_sized_uint)window.getWindowHandle();
        if (display == nullptr || id == 0)
            return 0;
        auto* image = XGetImage (display, id, x, y, 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr)
            return 0;
        // The mask keeps only the 24 RGB bits, so the result compares directly with hostColour.
        const auto value = (juce::uint32)XGetPixel (image, 0, 0) & 0xffffffu;
        XDestroyImage (image);
        return value;
    }

private:
    Display* display = nullptr;
};

// Opens the editor and returns the milliseconds until the centre of the window shows what the
// plug-in paints there once settled.
double openEditor (TestHost::Plugin& plugin, ScreenProbe& probe, std::unique_ptr<juce::AudioProcessorEditor>& editor,
                   std::unique_ptr<HostWindow>& window)
{
    std::vector<std::pair<double, juce::uint32>> seen;
    // Timing starts before the editor is created, so the editor's constructor counts toward the
    // figure.
    const auto start = nowMs();
    editor.reset (plugin.instance().createEditorIfNeeded());
    // A result of -1 marks a failure. runChild later drops negative values, so failures never
    // enter a median.
    if (editor == nullptr)
        return -1.0;
    window = std::make_unique<HostWindow> (*editor);
    const auto centreX = window->getWidth() / 2, centreY = window->getHeight() / 2;

    // Sampling runs the full 1.5 s whenever the paint arrives, about one sample per millisecond of
    // pumping.
    while (nowMs() - start < 1500.0)
    {
        pump (1);
        seen.emplace_back (nowMs() - start, probe.pixel (*window, centreX, centreY));
    }

    // The loop walks back from the last sample while the pixel still equals its final value. The
    // result is the start of the final unbroken run. For example, samples of host, host, grey at
    // 40 ms, then grey to the end give 40. An earlier flash of another colour does not count.
    const auto settled = seen.back().second;
    auto firstPaint = seen.back().first;
    for (auto it = seen.rbegin(); it != seen.rend() && it->second == settled; ++it)
        firstPaint = it->first;
    // If the centre still shows the host colour at the end, the editor never painted there, and
    // the open counts as failed.
    return settled == HostWindow::hostColour ? -1.0 : firstPaint;
}

// Plays a tone whose level steps every 150 ms on a thread of its own, in real time.
class AudioPlayer
{
public:
    explicit AudioPlayer (TestHost::Plugin& p)
        : plugin (p)
    {
        // The thread starts in the constructor. The destructor clears running and joins, so
        // processing stops before the player is gone.
        thread = std::thread ([this] { run(); });
    }

    ~AudioPlayer()
    {
        running = false;
        thread.join();
    }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        // With the constants above, this is 512 × 1000 / 48000 ≈ 10.67 ms per block.
        const auto blockMs = 1000.0 * blockSize / sampleRate;
        const float levelsDb[]{-3.0f, -20.0f, -9.0f, -40.0f, -1.0f, -14.0f};
        auto next = nowMs();
        double phase = 0.0;

        for (long block = 0; running; ++block)
        {
            // For block 15, 15 × 10.67 / 150 ≈ 1.07, so step is 1 (-20 dB). The six levels repeat
            // every 900 ms.
            const auto step = (size_t)(block * blockMs / 150.0) % std::size (levelsDb);
            const auto gain = juce::Decibels::decibelsToGain (levelsDb[step]);
            for (int i = 0; i < blockSize; ++i, phase += 2.0 * juce::MathConstants<double>::pi * 220.0 / sampleRate)
                for (int c = 0; c < 2; ++c)
                    buffer.setSample (c, i, gain * (float)std::sin (phase));
            plugin.process (buffer);

            // next is an absolute deadline, so processing time does not add up as drift. A late
            // block skips its sleep and the next block follows at once.
            next += blockMs;
            const auto wait = next - nowMs();
            if (wait > 0)
                std::this_thread::sleep_for (std::chrono::microseconds ((long)(wait * 1000.0)));
        }
    }

    TestHost::Plugin& plugin;
    // The flag is atomic because the destructor writes it on the main thread while run reads it on
    // the player's thread.
    std::atomic<bool> running{true};
    std::thread thread;
};

// The share of one core the whole process used while the message loop ran for a while.
double cpuPercentOver (double seconds)
{
    const auto cpu0 = cpuSeconds();
    const auto wall0 = nowMs();
    pump (seconds * 1000.0);
    // For example, 1.5 s of CPU over 3 s of wall time gives 50. With several busy threads the
    // result can exceed 100.
    return 100.0 * (cpuSeconds() - cpu0) / ((nowMs() - wall0) * 0.001);
}

int childInstance (const juce::String& bundle)
{
    const auto start = nowMs();
    auto plugin = load (bundle);
    if (plugin == nullptr)
        return 1;
    // Each figure is printed as "name value" on its own line. runChild parses these lines in the
    // parent.
    std::cout << "instanceMs " << nowMs() - start << std::endl;
    return 0;
}

int childEditor (const juce::String& bundle, double seconds)
{
    auto plugin = load (bundle);
    // The plug-in must be prepared before the audio player calls process on it.
    if (plugin == nullptr || !plugin->prepare (2, sampleRate, blockSize))
        return 1;

    ScreenProbe probe;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<HostWindow> window;
    const auto close = [&]
    {
        // The window goes first because HostWindow holds a reference to the editor. The 200 ms
        // pump lets the teardown run before the next open.
        window.reset();
        editor.reset();
        pump (200);
    };

    // The first open in a fresh process is reported apart from the reopens, which may be cheaper.
    std::cout << "openFirstMs " << openEditor (*plugin, probe, editor, window) << std::endl;
    std::vector<double> later;
    for (int i = 0; i < laterOpens; ++i)
    {
        close();
        later.push_back (openEditor (*plugin, probe, editor, window));
    }
    std::sort (later.begin(), later.end());
    // With laterOpens at 3, later.size() / 2 is index 1, the median. A failed reopen's -1 sorts
    // first.
    std::cout << "openLaterMs " << later[later.size() / 2] << std::endl;

    // The half-second pause lets the messages left from opening drain before CPU is measured.
    pump (500);
    std::cout << "idleCpu " << cpuPercentOver (seconds) << std::endl;
    {
        // This scope destroys the player, stopping and joining its thread, before close() tears
        // down the editor.
        AudioPlayer player (*plugin);
        pump (500);
        std::cout << "audioCpu " << cpuPercentOver (seconds) << std::endl;
    }
    close();
    return 0;
}

using Figures = std::map<std::string, std::vector<double>>;

void runChild (const juce::StringArray& args, Figures& into)
{
    juce::ChildProcess child;
    if (!child.start (args, juce::ChildProcess::wantStdOut))
        return;
    const auto output = child.readAllProcessOutput();
    child.waitForProcessToFinish (60000);
    for (const auto& line : juce::StringArray::fromLines (output))
    {
        const auto name = line.upToFirstOccurrenceOf (" ", false, false);
        const auto value = line.fromFirstOccurrenceOf (" ", false, false);
        // A value like "-1" passes containsOnly but fails the >= 0 test. Failures and unparsed
        // lines therefore shrink the sample rather than skew it.
        if (name.isNotEmpty() && value.containsOnly ("0123456789.-e") && value.getDoubleValue() >= 0.0)
            into[name.toStdString()].push_back (value.getDoubleValue());
    }
}

struct Summary
{
    double median = 0, low = 0, high = 0;
};

Summary summarise (std::vector<double> values)
{
    if (values.empty())
        return {};
    std::sort (values.begin(), values.end());
    const auto n = values.size();
    // An even count averages the two middle values. For example, {2, 4, 6, 8} gives 5.
    const auto median = n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
    return {median, values.front(), values.back()};
}

juce::String show (const Summary& s)
{
    // Each summary shows one decimal, for example "12.3 (11.0..14.2)".
    return juce::String (s.median, 1) + " (" + juce::String (s.low, 1) + ".." + juce::String (s.high, 1) + ")";
}

int compare (const juce::String& ours, const juce::String& yardstick, int rounds, double seconds)
{
    // Children run this same executable in its --instance and --editor modes, so every figure
    // comes from a fresh process.
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();
    Figures figures[2];
    const juce::String bundles[2]{ours, yardstick};

    for (int round = 1; round <= rounds; ++round)
    {
        std::cerr << "round " << round << " of " << rounds << "\n";
        // Each round runs the plug-in under test first and then the yardstick. A busy spell on the
        // machine therefore tends to hit both.
        for (int p = 0; p < 2; ++p)
        {
            runChild ({self, "--instance", bundles[p]}, figures[p]);
            runChild ({self, "--editor", bundles[p], juce::String (seconds)}, figures[p]);
        }
    }

    // The keys must match the names the child modes print. A missing key summarises to zeros.
    const std::pair<const char*, const char*> rows[]{
        {"idleCpu", "editor open, idle (% of one core)"},
        {"audioCpu", "editor open, audio running (% of one core)"},
        {"openFirstMs", "opening the editor, first (ms to first paint)"},
        {"openLaterMs", "opening the editor, later (ms to first paint)"},
        {"instanceMs", "first instance in a host process (ms)"},
    };

    std::cout << "medians of " << rounds << " rounds, (lowest..highest)\n";
    std::cout << "| what | " << juce::File (ours).getFileNameWithoutExtension() << " | "
              << juce::File (yardstick).getFileNameWithoutExtension() << " | ratio |\n|---|---|---|---|\n";
    for (const auto& [key, what] : rows)
    {
        const auto a = summarise (figures[0][key]), b = summarise (figures[1][key]);
        // The ratio is ours over the yardstick. It shows "-" when the yardstick median is 0, which
        // includes having no data.
        std::cout << "| " << what << " | " << show (a) << " | " << show (b) << " | "
                  << (b.median > 0 ? juce::String (a.median / b.median, 2) : juce::String ("-")) << " |\n";
    }
    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (argv[i]);

    juce::ScopedJuceInitialiser_GUI gui;
    TestHost::installXErrorGuard();

    // The child modes are checked before the usage test, so a parent's own command line never
    // reaches them.
    if (args.size() >= 2 && args[0] == "--instance")
        return childInstance (args[1]);
    if (args.size() >= 3 && args[0] == "--editor")
        return childEditor (args[1], args[2].getDoubleValue());

    if (args.size() < 2)
    {
        std::cerr << "usage: quarn-cost-bench <plug-in.vst3> <yardstick.vst3> [--rounds 5] [--seconds 3]\n";
        return 2;
    }

    // This returns the number after a flag, or the fallback when the flag is absent or last. The
    // flags must come after the two bundles, which are always args[0] and args[1].
    const auto option = [&] (const char* name, double fallback)
    {
        const auto at = args.indexOf (name);
        return at >= 0 && at + 1 < args.size() ? args[at + 1].getDoubleValue() : fallback;
    };
    // The cast truncates, so "--rounds 2.7" runs 2 rounds.
    return compare (args[0], args[1], (int)option ("--rounds", 5), option ("--seconds", 3));
}
