#include "engine/QuarnAudioProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
    // args: channels, sample rate, host block size
    void processDefaults (benchmark::State& state)
    {
        const auto channels = (int) state.range (0);
        const auto rate = (double) state.range (1);
        const auto block = (int) state.range (2);

        QuarnAudioProcessor processor;
        processor.prepareToPlay (rate, block);

        juce::AudioBuffer<float> audio (channels, block);
        juce::Random random (7);
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < block; ++i)
                audio.setSample (c, i, 0.5f * (random.nextFloat() * 2.0f - 1.0f));

        juce::MidiBuffer midi;
        for (auto _ : state)
        {
            processor.processBlock (audio, midi);
            benchmark::DoNotOptimize (audio.getReadPointer (0));
        }

        const auto audioSeconds = (double) state.iterations() * block / rate;
        state.counters["xRealTime"] = benchmark::Counter (audioSeconds, benchmark::Counter::kIsRate);
    }
}

BENCHMARK (processDefaults)
    ->ArgsProduct ({ { 1, 2 }, { 44100, 48000, 96000 }, { 64, 512, 4096 } })
    ->ArgNames ({ "channels", "rate", "block" })
    ->UseRealTime();

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
