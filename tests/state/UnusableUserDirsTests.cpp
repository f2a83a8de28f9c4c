#include "PresetTestSupport.h"

#include "plugin/QuarnAudioProcessor.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

// JUCE reads ~/.config/user-dirs.dirs to find the application-data folder. Whatever stands in its
// place, creating the plug-in must finish, and its presets stay where that file, if it is one,
// says. Each case creates the plug-in in a child process with a time and memory limit, so a
// FIFO that blocks or a link to /dev/zero read without end fails the case instead of hanging
// or exhausting the machine.
namespace
{
enum class PresetsUnder
{
    config,
    elsewhere
};

struct Case
{
    const char* what;
    void (*place) (const juce::File& userDirs);
    PresetsUnder expected;
};

juce::File homeFolder()
{
    return juce::File ("~");
}

juce::File elsewhere()
{
    return homeFolder().getChildFile ("elsewhere");
}

const char* const namingElsewhere = "XDG_CONFIG_HOME=\"$HOME/elsewhere\"\n";

const Case cases[]{
    {"a FIFO", [] (const juce::File& f) { mkfifo (f.getFullPathName().toRawUTF8(), 0600); }, PresetsUnder::config},
    {"a link to /dev/zero", [] (const juce::File& f) { juce::File::createSymbolicLink (f, "/dev/zero", false); },
     PresetsUnder::config},
    {"an 8 GiB file naming another folder",
     [] (const juce::File& f)
     {
         f.replaceWithText (namingElsewhere);
         ::truncate (f.getFullPathName().toRawUTF8(), 8ll << 30);
     },
     PresetsUnder::config},
    {"a file just over 64 KiB naming another folder",
     [] (const juce::File& f) { f.replaceWithText (namingElsewhere + juce::String::repeatedString ("#\n", 32768)); },
     PresetsUnder::config},
    {"a small file naming another folder", [] (const juce::File& f) { f.replaceWithText (namingElsewhere); },
     PresetsUnder::elsewhere},
    {"a link to a small file naming another folder",
     [] (const juce::File& f)
     {
         const auto target = homeFolder().getChildFile ("dirs.txt");
         target.replaceWithText (namingElsewhere);
         target.createSymbolicLink (f, false);
     },
     PresetsUnder::elsewhere},
};

// Ends this process when it runs too long or has grown too large.
class Limits
{
public:
    Limits (int seconds, long megabytes)
        : watcher ([this, seconds, megabytes] { watch (seconds, megabytes); })
    {
    }

    ~Limits()
    {
        done = true;
        watcher.join();
    }

private:
    static long residentMegabytes()
    {
        long pages = 0, resident = 0;
        if (auto* statm = std::fopen ("/proc/self/statm", "r"))
        {
            if (std::fscanf (statm, "%ld %ld", &pages, &resident) != 2)
                resident = 0;
            std::fclose (statm);
        }
        return resident * sysconf (_SC_PAGESIZE) / (1024 * 1024);
    }

    void watch (int seconds, long megabytes)
    {
        const auto start = std::chrono::steady_clock::now();
        const auto allowed = residentMegabytes() + megabytes;

        while (!done)
        {
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds (seconds))
            {
                std::fprintf (stderr, "still creating the plug-in after %d s\n", seconds);
                std::_Exit (3);
            }
            if (residentMegabytes() > allowed)
            {
                std::fprintf (stderr, "creating the plug-in took more than %ld MiB\n", megabytes);
                std::_Exit (4);
            }
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }
    }

    std::atomic<bool> done{false};
    std::thread watcher;
};

// In the child: creates the plug-in and ends with 0 when its presets are where expected. The
// child ends without unwinding, so it removes its own temporary HOMEs (the one its main made too).
[[noreturn]] void createThePlugin (PresetsUnder expected, const TemporaryHome& home)
{
    juce::File presets;
    {
        Limits limits (60, 256);
        QuarnAudioProcessor processor;
        if (auto* store = processor.getPresetStore())
            presets = store->getRootFolder();
    }

    const auto folder = expected == PresetsUnder::config ? homeFolder().getChildFile (".config") : elsewhere();
    const auto wanted = folder.getChildFile ("Halvex/Quarn/Presets");
    const auto ok = presets == wanted && wanted.getChildFile ("Factory/Default.tam").existsAsFile();
    if (!ok)
        std::fprintf (stderr, "presets in '%s', not in '%s'\n", presets.getFullPathName().toRawUTF8(),
                      wanted.getFullPathName().toRawUTF8());

    home.folder.deleteRecursively();
    juce::File (home.previous).deleteRecursively();
    std::_Exit (ok ? 0 : 1);
}
} // namespace

TEST (UnusableUserDirs, creatingThePluginFinishesAndKeepsThePresetsWhereTheyBelong)
{
    // Each child starts afresh (its own HOME too), rather than a copy of this process's threads.
    GTEST_FLAG_SET (death_test_style, "threadsafe");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        FreshHome home;
        ASSERT_TRUE (homeFolder().getChildFile (".config").createDirectory());
        ASSERT_TRUE (elsewhere().createDirectory());

        const auto userDirs = homeFolder().getChildFile (".config/user-dirs.dirs");
        c.place (userDirs);
        ASSERT_TRUE (userDirs.exists() || userDirs.isSymbolicLink());

        EXPECT_EXIT (createThePlugin (c.expected, home), ::testing::ExitedWithCode (0), "");
    }
}
