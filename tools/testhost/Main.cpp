// quarn-host: loads a VST3 bundle through JUCE's VST3 hosting and reports on it, renders audio
// through it, and saves or restores its state.

#include "PluginHost.h"
#include "validate/Checks.h"

#include <iostream>

namespace
{
// Printed when the command is unknown or has too few operands. The bracketed options are optional.
constexpr auto usage =
    "usage:\n"
    "  quarn-host info BUNDLE\n"
    "  quarn-host render BUNDLE IN.wav OUT.wav [--block N] [--announce N] [--state FILE] [--set id=value]...\n"
    "  quarn-host save-state BUNDLE FILE [--state FILE] [--set id=value]...\n"
    "  quarn-host load-state BUNDLE FILE\n"
    "  quarn-host generate OUT.wav [--rate HZ] [--channels 1|2] [--seconds S]\n"
    "  quarn-host validate BUNDLE [--seed N] [--checks 1,2,3,4,6,7] [--temp-home yes]\n";

// `positional` holds the command followed by its operands. `settings` maps each `--set` id to its
// text. `settingOrder` keeps the ids in command-line order so they are applied in that order.
// `flags` holds every other `--name value` pair.
struct Options
{
    juce::StringArray positional;
    juce::StringPairArray settings;
    juce::StringArray settingOrder;
    std::map<juce::String, juce::String> flags;
};

// A `--name` given as the last argument has no value to take, so it lands in `positional`. A
// repeated flag keeps its last value. In `--set gain`, with no "=", the whole text becomes the id
// and the value is empty. A repeated `--set` id appears twice in `settingOrder`, but both entries
// apply the last value.
Options parse (int argc, char* argv[])
{
    Options o;
    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);
        if (arg == "--set" && i + 1 < argc)
        {
            const juce::String pair (argv[++i]);
            o.settingOrder.add (pair.upToFirstOccurrenceOf ("=", false, false));
            o.settings.set (pair.upToFirstOccurrenceOf ("=", false, false),
                            pair.fromFirstOccurrenceOf ("=", false, false));
        }
        else if (arg.startsWith ("--") && i + 1 < argc)
            o.flags[arg.substring (2)] = argv[++i];
        else
            o.positional.add (arg);
    }
    return o;
}

juce::String flag (const Options& o, const char* name, const char* fallback)
{
    const auto it = o.flags.find (name);
    return it != o.flags.end() ? it->second : juce::String (fallback);
}

// Relative paths resolve against the working directory; absolute paths are used as given.
juce::File fileArg (const juce::String& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

// The rate and block size are passed to instance creation. On failure the reason goes to stderr
// and null is returned.
std::unique_ptr<TestHost::Plugin> loadOrComplain (const juce::String& path, double rate, int block)
{
    juce::String error;
    auto plugin = TestHost::Plugin::load (fileArg (path), rate, block, error);
    if (plugin == nullptr)
        std::cerr << "quarn-host: " << error << "\n";
    return plugin;
}

// Stops at the first id the plug-in does not know. Each value is read back as text, which shows
// how the plug-in parsed what was given.
bool applySettings (TestHost::Plugin& plugin, const Options& o)
{
    for (const auto& id : o.settingOrder)
    {
        if (!plugin.setParameterFromText (id, o.settings[id]))
        {
            std::cerr << "quarn-host: unknown parameter " << id << "\n";
            return false;
        }
        std::cout << "set " << id << " = " << plugin.findParameter (id)->getCurrentValueAsText() << "\n";
    }
    return true;
}

// --state FILE: restores a state saved earlier before anything else happens.
bool restoreStateOption (TestHost::Plugin& plugin, const Options& o)
{
    const auto stateFile = flag (o, "state", "");
    if (stateFile.isEmpty())
        return true;

    juce::MemoryBlock state;
    if (!fileArg (stateFile).loadFileAsData (state))
    {
        std::cerr << "quarn-host: cannot read " << stateFile << "\n";
        return false;
    }

    plugin.setState (state);
    return true;
}

// Lists only parameters whose id `findParameter` resolves again, so entries with an empty id are
// skipped.
void printValues (TestHost::Plugin& plugin)
{
    for (const auto& p : plugin.parameters())
        if (auto* parameter = plugin.findParameter (p.id))
            std::cout << "value " << p.id << " = " << parameter->getCurrentValueAsText() << "\n";
}

void printParameters (TestHost::Plugin& plugin)
{
    std::cout << "parameters:\n";
    for (const auto& p : plugin.parameters())
    {
        std::cout << "  " << p.id << " \"" << p.name << "\" group \"" << p.group << "\" range " << p.minText << " .. "
                  << p.maxText << " default " << p.defaultText << " (" << p.defaultValue << ")"
                  << (p.isBypass ? " [bypass]" : "") << "\n";
    }
}

int info (const Options& o)
{
    // `info`, `save-state` and `load-state` all load at 48 kHz with 512-sample blocks; `render`
    // instead uses the input file's rate.
    auto plugin = loadOrComplain (o.positional[1], 48000.0, 512);
    if (plugin == nullptr)
        return 1;

    const auto& d = plugin->description();
    std::cout << "name: " << d.name << "\nmanufacturer: " << d.manufacturerName << "\nversion: " << d.version
              << "\ncategory: " << d.category << "\nformat: " << d.pluginFormatName
              << "\nuid: " << juce::String::toHexString (d.uniqueId)
              << "\ninstrument: " << (d.isInstrument ? "yes" : "no") << "\n";
    printParameters (*plugin);

    // VST3 hosts may also switch buses off whatever the plug-in says, so only arrangements are listed.
    std::cout << "layouts:\n";
    // Asks about all four mono and stereo pairings of input and output.
    const juce::AudioChannelSet sets[]{juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo()};
    for (const auto& in : sets)
        for (const auto& out : sets)
            std::cout << "  " << in.getDescription() << " -> " << out.getDescription() << ": "
                      << (plugin->supportsLayout (in, out) ? "accepted" : "refused") << "\n";
    return 0;
}

int render (const Options& o)
{
    juce::AudioBuffer<float> audio;
    double rate = 0.0;
    juce::String error;
    // Operands: 1 is the bundle, 2 the input file, 3 the output file. The plug-in is prepared at
    // the file's own sample rate.
    if (!TestHost::readAudioFile (fileArg (o.positional[2]), audio, rate, error))
    {
        std::cerr << "quarn-host: " << error << "\n";
        return 1;
    }

    // --announce: the largest block the plug-in is told of; a host breaking the rules sends larger ones.
    const auto block = flag (o, "block", "512").getIntValue();
    // Defaults to the block size. For example, `--block 1024 --announce 512` sends 1024-sample
    // blocks after announcing 512.
    const auto announced = flag (o, "announce", juce::String (block).toRawUTF8()).getIntValue();
    if (audio.getNumChannels() < 1 || audio.getNumChannels() > 2 || block < 1 || announced < 0)
    {
        std::cerr
            << "quarn-host: need a mono or stereo file, a positive block size and an announced size of 0 or more\n";
        return 1;
    }

    auto plugin = loadOrComplain (o.positional[1], rate, announced);
    if (plugin == nullptr)
        return 1;

    // The saved state is restored first and `--set` is applied after it, so command-line values
    // override the restored ones.
    if (!restoreStateOption (*plugin, o))
        return 1;

    if (!applySettings (*plugin, o) || !plugin->prepare (audio.getNumChannels(), rate, announced))
        return 1;

    // Renders in place: `audio` now holds the plug-in's output, which is what gets written.
    plugin->render (audio, block);
    plugin->instance().releaseResources();

    if (!TestHost::writeWavFile (fileArg (o.positional[3]), audio, rate))
    {
        std::cerr << "quarn-host: cannot write " << o.positional[3] << "\n";
        return 1;
    }

    // The peak is the largest magnitude across all channels, shown in decibels.
    std::cout << "rendered " << audio.getNumSamples() << " samples x " << audio.getNumChannels() << " channels at "
              << rate << " Hz in blocks of " << block << " (" << announced << " announced) into " << o.positional[3]
              << "; peak "
              << juce::Decibels::toString (
                     juce::Decibels::gainToDecibels (audio.getMagnitude (0, audio.getNumSamples())))
              << "\n";
    return 0;
}

int saveState (const Options& o)
{
    auto plugin = loadOrComplain (o.positional[1], 48000.0, 512);
    // Same order as `render`: state first, then `--set`, so the saved state includes the
    // overrides.
    if (plugin == nullptr || !restoreStateOption (*plugin, o) || !applySettings (*plugin, o))
        return 1;

    const auto state = plugin->getState();
    if (!fileArg (o.positional[2]).replaceWithData (state.getData(), state.getSize()))
        return 1;

    std::cout << "saved " << state.getSize() << " bytes of state into " << o.positional[2] << "\n";
    printValues (*plugin);
    return 0;
}

int loadState (const Options& o)
{
    juce::MemoryBlock state;
    // The file is read before the plug-in loads, so a missing file fails without loading anything.
    if (!fileArg (o.positional[2]).loadFileAsData (state))
    {
        std::cerr << "quarn-host: cannot read " << o.positional[2] << "\n";
        return 1;
    }

    auto plugin = loadOrComplain (o.positional[1], 48000.0, 512);
    if (plugin == nullptr)
        return 1;

    plugin->setState (state);
    std::cout << "restored " << state.getSize() << " bytes of state\n";
    printParameters (*plugin);
    printValues (*plugin);
    return 0;
}

// A test signal: a decaying 220 Hz tone under a slow 4 Hz tremolo with some noise.
int generate (const Options& o)
{
    const auto rate = flag (o, "rate", "48000").getDoubleValue();
    const auto channels = flag (o, "channels", "2").getIntValue();
    const auto seconds = flag (o, "seconds", "2").getDoubleValue();
    if (rate < 8000.0 || channels < 1 || channels > 2 || seconds <= 0.0)
    {
        std::cerr << "quarn-host: bad generate options\n";
        return 1;
    }

    // For example, the defaults give 48000 * 2 = 96000 samples per channel.
    juce::AudioBuffer<float> audio (channels, (int)(rate * seconds));
    juce::Random random (1);
    for (int i = 0; i < audio.getNumSamples(); ++i)
    {
        const auto t = (double)i / rate;
        // The tremolo factor swings between 0.2 and 1.0, so the tone peaks between 0.14 and 0.7.
        // The noise adds up to 0.05 on top of that.
        const auto tone = 0.7 * std::sin (juce::MathConstants<double>::twoPi * 220.0 * t) *
                          (0.6 + 0.4 * std::sin (juce::MathConstants<double>::twoPi * 4.0 * t));
        for (int c = 0; c < channels; ++c)
            audio.setSample (c, i, (float)tone + 0.05f * (random.nextFloat() * 2.0f - 1.0f));
    }

    if (!TestHost::writeWavFile (fileArg (o.positional[1]), audio, rate))
        return 1;

    std::cout << "generated " << seconds << " s of test signal, " << channels << " channel(s) at " << rate
              << " Hz, into " << o.positional[1] << "\n";
    return 0;
}

// The validation battery; --temp-home gives the plug-in an empty home folder of its own.
int validate (const Options& o)
{
    const auto seedText = flag (o, "seed", "");
    // Without `--seed` the current time is used, so each unseeded run differs.
    const auto seed = seedText.isNotEmpty() ? seedText.getLargeIntValue() : juce::Time::currentTimeMillis();

    juce::Array<int> checks;
    // Parses a comma-separated list into numbers; with no `--checks` flag the list stays empty.
    for (const auto& n : juce::StringArray::fromTokens (flag (o, "checks", ""), ",", ""))
        checks.add (n.getIntValue());

    std::unique_ptr<juce::TemporaryFile> home;
    if (flag (o, "temp-home", "no") == "yes")
    {
        home = std::make_unique<juce::TemporaryFile> ("quarn-validate-home");
        home->getFile().createDirectory();
        // HOME is pointed at a fresh folder. XDG_CONFIG_HOME is cleared so configuration lookups
        // also fall under that HOME.
        setenv ("HOME", home->getFile().getFullPathName().toRawUTF8(), 1);
        unsetenv ("XDG_CONFIG_HOME");
    }

    // The module inside a bundle stands for its bundle.
    auto bundle = fileArg (o.positional[1]);
    // Walks up to the root, where a folder is its own parent. The outermost ".vst3" ancestor wins,
    // so a module path deep inside a bundle becomes the bundle folder.
    for (auto f = bundle; f != f.getParentDirectory(); f = f.getParentDirectory())
        if (f.hasFileExtension ("vst3"))
            bundle = f;

    const auto result = Validation::validate (bundle, seed, checks);
    if (home != nullptr)
        home->getFile().deleteRecursively();
    return result;
}
} // namespace

int main (int argc, char* argv[])
{
    const auto o = parse (argc, argv);
    // `positional[0]` is empty when no arguments were given, so the lookup below fails and usage
    // is printed.
    const auto command = o.positional[0];

    // Each command's count includes the command itself; for example, `render` needs 4 (render,
    // bundle, input, output).
    const std::map<juce::String, std::pair<int, int (*) (const Options&)>> commands{
        {"info", {2, info}},
        {"render", {4, render}},
        {"save-state", {3, saveState}},
        {"load-state", {3, loadState}},
        {"generate", {2, generate}},
        {"validate", {2, validate}},
    };

    const auto it = commands.find (command);
    if (it == commands.end() || o.positional.size() < it->second.first)
    {
        std::cerr << usage;
        return 2;
    }

    // JUCE is started only after the arguments check out; the X error guard is installed before
    // any command runs.
    juce::ScopedJuceInitialiser_GUI juce;
    TestHost::installXErrorGuard();
    return it->second.second (o);
}
