// Check 5 of the validation battery, in-process: the processor, linked from the plug-in's own
// library, must not touch the heap on the audio thread while it processes, across the grid of
// sample rates, block sizes, signals and factory settings, with parameters moving between blocks
// the way a host's automation moves them: on the audio thread, reaching the parameter listeners.
// The allocation counter sees the plug-in's allocations only here, not through a hosted bundle.

#include "AllocationCounter.h"
#include "TemporaryHome.h"

#include "FactorySettings.h"
#include "TestSignals.h"

#include "plugin/QuarnAudioProcessor.h"

#include <iostream>

namespace
{
constexpr double rates[]{22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0, 8000.0, 384000.0, 12345.678};
constexpr int blockSizes[]{1, 32, 64, 256, 512, 1024, 4096, 8192};
constexpr int blocksPerSignal = 10;
constexpr int maxPrintedFailures = 12;

struct Tally
{
    int cells = 0, failures = 0;

    void fail (const juce::String& message)
    {
        if (++failures <= maxPrintedFailures)
            std::cout << "  FAIL [5] " << message << std::endl;
    }
};

// Moves a few parameters to random values between blocks, as the VST3 wrapper applies a
// host's automation: on the audio thread, the new value and then the listeners.
void automate (QuarnAudioProcessor& processor, juce::Random& random)
{
    const auto& params = processor.getParameters();
    for (int i = 0; i < 3; ++i)
    {
        auto* p = params[random.nextInt (params.size())];
        const auto steps = p->getNumSteps();
        const auto value =
            p->isDiscrete() && steps > 1 ? (float)random.nextInt (steps) / (float)(steps - 1) : random.nextFloat();
        p->setValue (value);
        p->sendValueChangedMessageToListeners (value);
    }
}

void runCell (QuarnAudioProcessor& processor, const juce::String& setting, int channels, double rate, int block,
              bool moveParameters, juce::Random& random, Tally& tally)
{
    const auto set = juce::AudioChannelSet::canonicalChannelSet (channels);
    processor.releaseResources();
    processor.setBusesLayout ({{set}, {set}});
    processor.setRateAndBufferSizeDetails (rate, block);
    processor.prepareToPlay (rate, block);

    juce::AudioBuffer<float> buffer (channels, block);
    juce::MidiBuffer midi;
    const auto context = setting + ", " + juce::String (channels) + " channel(s), " + juce::String (rate) +
                         " Hz, block " + juce::String (block) + (moveParameters ? ", parameters moving" : "");
    ++tally.cells;

    for (auto signal : Validation::allSignals)
    {
        for (int b = 0; b < blocksPerSignal; ++b)
        {
            Validation::fill (buffer, block, signal, rate, (juce::int64)b * block, random);

            std::size_t allocations = 0;
            {
                ScopedAllocationCount count;
                if (moveParameters)
                    automate (processor, random);
                processor.processBlock (buffer, midi);
                allocations = count.count();
            }

            if (allocations > 0)
                return tally.fail (juce::String ((int)allocations) +
                                   " heap allocation(s) or free(s) in automation or processBlock (" +
                                   Validation::nameOf (signal) + ", " + context + ", block " + juce::String (b) + ")");

            if (const auto bad = Validation::findBadSample (buffer, channels, block))
                return tally.fail (*bad + " (" + Validation::nameOf (signal) + ", " + context + ")");
        }
    }
}
} // namespace

int main (int argc, char** argv)
{
    TemporaryHome home;
    juce::ScopedJuceInitialiser_GUI juce;

    const auto seed = argc > 2 && juce::String (argv[1]) == "--seed" ? juce::String (argv[2]).getLargeIntValue()
                                                                     : juce::Time::currentTimeMillis();
    std::cout << "[5] real time: no heap allocation on the audio thread while processing\nseed: " << seed
              << " (repeat with --seed " << seed << ")" << std::endl;
    juce::Random random (seed);
    Tally tally;
    const auto start = juce::Time::getMillisecondCounter();

    {
        QuarnAudioProcessor processor;
        for (const auto rate : rates)
            for (const auto block : blockSizes)
                runCell (processor, "default setting", 2, rate, block, false, random, tally);

        for (const auto block : blockSizes)
        {
            runCell (processor, "default setting", 1, 48000.0, block, false, random, tally);
            runCell (processor, "default setting", 2, 48000.0, block, true, random, tally);
        }
    }

    // The first processor installed the factory presets, if the plug-in has them yet.
    const auto settings = Validation::installedFactorySettings();
    if (settings.empty())
        std::cout << "  no factory presets installed yet: the grid ran on the default setting only" << std::endl;

    for (const auto& setting : settings)
    {
        QuarnAudioProcessor processor;
        processor.setStateInformation (setting.chunk.getData(), (int)setting.chunk.getSize());
        for (const auto rate : rates)
            for (const auto block : blockSizes)
                runCell (processor, setting.name, 2, rate, block, false, random, tally);
    }

    const auto seconds = (double)(juce::Time::getMillisecondCounter() - start) / 1000.0;
    std::cout << "[5] " << (tally.failures == 0 ? "passed" : "FAILED") << ": " << tally.cells << " grid cells, "
              << (int)settings.size() << " factory settings, " << tally.failures << " failure(s) in "
              << juce::String (seconds, 1) << " s\nVERDICT: " << (tally.failures == 0 ? "PASS" : "FAIL") << std::endl;
    return tally.failures == 0 ? 0 : 1;
}
