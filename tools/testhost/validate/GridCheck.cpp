/*
 * Check 1 runs one loaded plug-in through every sample rate and block size, once released before
 * each prepare and once prepared while active, feeding every signal through BlockRunner against
 * the plug-in's ceiling, then a few odd rates, then a 30-second silent tail. Any failing cell on
 * the default setting ends the check. Then each installed factory setting gets a freshly loaded
 * instance, its chunk, one sweep alternating the release mode by rate, and its own silent tail.
 */
#include "Checks.h"
#include "FactorySettings.h"
#include "HostHelpers.h"

namespace Validation
{
namespace
{
    // 6 rates by 8 block sizes make 48 cells per release mode, 96 on the default setting.
    constexpr double rates[]{22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0};
    constexpr double oddRates[]{8000.0, 384000.0, 12345.678};
    constexpr int blockSizes[]{1, 32, 64, 256, 512, 1024, 4096, 8192};
    constexpr int blocksPerSignal = 10;

    // The level of the grid's inputs.
    constexpr float gridLevel = inputLevel;

    // What a tail may leave after 30 s of silence: nothing above -120 dBFS (the engine's silence), and never more than
    // in its first second.
    constexpr float silentLevel = 1.0e-6f;

    juce::String describe (double rate, int block, bool released)
    {
        // juce::String (rate, 3) gives "44100.000"; trimming zeros, then the point, leaves
        // "44100", while 12345.678 stays whole.
        return juce::String (rate, 3).trimCharactersAtEnd ("0").trimCharactersAtEnd (".") + " Hz, block " +
               juce::String (block) + (released ? ", released before prepare" : ", prepared while active");
    }

    // Runs every signal at one rate and block size; false once the check has failed.
    bool runCell (ValidationRun& run, TestHost::Plugin& plugin, const juce::String& setting, double rate, int block,
                  bool releaseFirst)
    {
        const auto context = setting + ", " + describe (rate, block, releaseFirst);
        run.progress ("processing grid: " + context);

        // A refused prepare fails the cell and returns false, which ends the default-setting
        // sweep.
        if (!plugin.prepare (2, rate, block, releaseFirst))
        {
            run.fail ("stereo refused at " + context);
            return false;
        }

        BlockRunner runner (run, plugin, 2, rate, block);
        const auto ceiling = ceilingFor (plugin);
        // Stops at the first signal whose blocks fail; the runner has reported why.
        for (auto signal : allSignals)
            if (!runner.run (signal, block, blocksPerSignal, gridLevel, ceiling, context))
                return false;
        return true;
    }

    // 30 s of silence after a second of noise, with denormals left to the plug-in to handle.
    void runSilentTail (ValidationRun& run, TestHost::Plugin& plugin, const juce::String& setting)
    {
        constexpr double rate = 48000.0;
        constexpr int block = 512;
        const auto context = setting + ", 48000 Hz, silence after noise";
        run.progress ("silent tail: " + setting);

        if (!plugin.prepare (2, rate, block))
            return run.fail ("stereo refused at " + context);

        // Denormals stay enabled on this thread for the tail, so a plug-in that does not flush
        // them itself shows it here.
        juce::FloatVectorOperations::disableDenormalisedNumberSupport (false);

        BlockRunner runner (run, plugin, 2, rate, block);
        const auto ceiling = ceilingFor (plugin);
        // Integer division: 48000 / 512 = 93 blocks per "second", so the silence runs 2790 blocks.
        const int blocksPerSecond = (int)rate / block;
        if (!runner.run (Signal::noise, block, blocksPerSecond, gridLevel, ceiling, context))
            return;

        float firstSecondPeak = 0.0f, lastSecondPeak = 0.0f;
        const int silentBlocks = 30 * blocksPerSecond;
        for (int b = 0; b < silentBlocks; ++b)
        {
            if (!runner.runBlock (Signal::silence, block, gridLevel, ceiling, context + ", block " + juce::String (b)))
                return;
            // The first second is blocks 0 to 92, the last blocks 2697 to 2789.
            if (b < blocksPerSecond)
                firstSecondPeak = std::max (firstSecondPeak, runner.lastPeak());
            if (b >= silentBlocks - blocksPerSecond)
                lastSecondPeak = std::max (lastSecondPeak, runner.lastPeak());
        }

        // Fails if the last second stays above -120 dBFS, or if it is louder than the first.
        if (lastSecondPeak > silentLevel || lastSecondPeak > firstSecondPeak)
            run.fail ("output does not decay to silence: peak " + juce::String (firstSecondPeak, 9) +
                      " in the first and " + juce::String (lastSecondPeak, 9) + " in the 30th second of silence (" +
                      context + ")");
    }
} // namespace

void checkProcessingGrid (ValidationRun& run)
{
    run.beginCheck (1, "processing grid: sample rates x block sizes x signals x settings, then a silent tail");
    juce::FloatVectorOperations::disableDenormalisedNumberSupport (false);

    auto plugin = run.load (1);
    if (plugin == nullptr)
        return run.endCheck();

    // All 48 released-first cells run before any prepared-while-active cell.
    for (const bool releaseFirst : {true, false})
        for (const auto rate : rates)
            for (const auto block : blockSizes)
                if (!runCell (run, *plugin, "default setting", rate, block, releaseFirst))
                    return run.endCheck();

    // The odd rates run only at block 512 and released first.
    for (const auto rate : oddRates)
        if (!runCell (run, *plugin, "default setting", rate, 512, true))
            return run.endCheck();

    runSilentTail (run, *plugin, "default setting");
    // Destroyed before the preset folder is read, and each setting below gets an instance of its
    // own.
    plugin.reset();

    // The plug-in installs its factory presets when its first instance is made.
    const auto settings = installedFactorySettings();
    if (settings.empty())
        run.note ("no factory presets installed in " + factoryPresetFolder().getFullPathName() +
                  " yet: the grid ran on the default setting only");
    else
        run.note ("factory settings: " + juce::String ((int)settings.size()) +
                  ", each through the grid once, released before every other rate's prepares");

    for (const auto& setting : settings)
    {
        plugin = run.load (1);
        if (plugin == nullptr)
            break;

        plugin->setPluginChunk (setting.chunk);
        // Alternates per rate: 22050 Hz released first, 44100 Hz prepared while active, and so on.
        bool releaseFirst = true;
        for (const auto rate : rates)
        {
            for (const auto block : blockSizes)
                if (!runCell (run, *plugin, setting.name, rate, block, releaseFirst))
                    break;
            releaseFirst = !releaseFirst;
        }

        runSilentTail (run, *plugin, setting.name);
        plugin.reset();
    }

    run.endCheck();
}
} // namespace Validation
