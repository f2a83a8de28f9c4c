#include "plugin/QuarnAudioProcessor.h"
#include "state/FactoryPresetInstaller.h"
#include "ui/editor/PresetMenu.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <unistd.h>

namespace
{
// A HOME of its own for one benchmark, deleted at the end of the run.
struct BenchmarkHome
{
    BenchmarkHome()
    {
        folder.createDirectory();
        use();
    }

    ~BenchmarkHome() { folder.deleteRecursively(); }

    void use() const { setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1); }

    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("quarn-listing-benchmark-" + juce::Uuid().toString());
};

// The fifteen factory presets and 5,000 user presets with names of mixed case and numbers, as a
// large library of one user might look.
struct LargeLibrary : BenchmarkHome
{
    LargeLibrary()
    {
        FactoryPresetInstaller::installedThisProcess() = false;
        QuarnAudioProcessor processor;
        const auto user = processor.getPresetStore()->getUserFolder();
        const juce::StringArray words{"Bass", "drums", "Vocal", "keys", "Pad", "lead", "Room", "tape"};
        juce::Random random (5015);

        for (int i = 0; i < 5000; ++i)
        {
            const auto name = words[random.nextInt (words.size())] + " " + words[random.nextInt (words.size())] + " " +
                              juce::String (random.nextInt (1000));
            user.getChildFile (name + " " + juce::String (i) + ".tam").replaceWithText ("<QuarnParams/>");
        }
    }
};

// The fifteen factory presets beside a User folder holding an old library of 25,000 files, more
// than one tree's walk looks at.
struct OversizedUserFolder : BenchmarkHome
{
    OversizedUserFolder()
    {
        FactoryPresetInstaller::installedThisProcess() = false;
        QuarnAudioProcessor processor;
        const auto old = processor.getPresetStore()->getUserFolder().getChildFile ("Old");
        old.createDirectory();

        for (int i = 0; i < 25000; ++i)
            old.getChildFile ("Old " + juce::String (i) + ".tam").create();
    }
};

// A presets folder a user or another program has made hostile: links to "/" and "/usr" and a
// loop in User, and every factory preset file replaced by a folder holding a file.
struct HostileFolder : BenchmarkHome
{
    HostileFolder()
    {
        FactoryPresetInstaller::installedThisProcess() = false;
        QuarnAudioProcessor processor;
        const auto* store = processor.getPresetStore();
        const auto user = store->getUserFolder();

        for (const auto& [name, target] : {std::pair{"to root", "/"}, {"to usr", "/usr"}, {"loop", ".."}})
            ::symlink (target, user.getChildFile (name).getFullPathName().toRawUTF8());

        for (const auto& file : store->getFactoryFolder().findChildFiles (juce::File::findFiles, false, "*.tam"))
        {
            file.deleteFile();
            file.createDirectory();
            file.getChildFile ("inside").replaceWithText ("a folder in the way");
        }
    }
};

// What opening the preset browser costs: the store's listing, the editor's list and its order.
template <typename Library>
void listLibrary (benchmark::State& state)
{
    static Library library;
    library.use();
    QuarnAudioProcessor processor;
    auto& store = *processor.getPresetStore();

    for (auto _ : state)
    {
        const auto list = PresetMenu::makePresetList (store.listPresets());
        benchmark::DoNotOptimize (PresetMenu::pathsInMenuOrder (list));
    }

    const auto listed = store.listPresets();
    state.counters["presets"] = (double)listed.size();
    state.counters["factory"] = (double)std::count_if (
        listed.begin(), listed.end(), [] (const juce::String& name) { return name.startsWith ("Factory/"); });
}

void listPresets (benchmark::State& state)
{
    listLibrary<LargeLibrary> (state);
}

// The same on a User folder too large to list whole.
void listOversizedUserFolder (benchmark::State& state)
{
    listLibrary<OversizedUserFolder> (state);
}

// The first instance of a host process on the hostile folder, and its editor's listing.
void loadAndListHostileFolder (benchmark::State& state)
{
    static HostileFolder folder;
    folder.use();

    for (auto _ : state)
    {
        FactoryPresetInstaller::installedThisProcess() = false;
        QuarnAudioProcessor processor;
        benchmark::DoNotOptimize (PresetMenu::makePresetList (processor.getPresetStore()->listPresets()));
    }
}

BENCHMARK (listPresets)->Unit (benchmark::kMillisecond);
BENCHMARK (listOversizedUserFolder)->Unit (benchmark::kMillisecond);
BENCHMARK (loadAndListHostileFolder)->Unit (benchmark::kMillisecond);
} // namespace
