/*
 * Times the processor's processBlock under three parameter settings, across every combination of
 * one or two channels, three rates and three block sizes. Each run builds a fresh processor and
 * then follows a fixed order: bus layout, parameters, rate and prepareToPlay. It then loops one
 * second of fixed-seed noise through the processor block by block. The reported xRealTime is
 * seconds of audio processed per second of wall time.
 */
#include "parameters/ParameterIds.h"
#include "plugin/QuarnAudioProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
namespace ids = ParameterIds;

// Factory settings set parameter by parameter, as the preset files hold them.
struct Setting
{
    const char* id;
    float value;
};

// The empty list leaves every parameter at the processor's own default.
const std::vector<Setting> defaults{};

const std::vector<Setting> smashNGrab{
    {ids::inGainDb, 0.0f},   {ids::outGainDb, 0.0f}, {ids::clampCeilDb, -10.0f},
    {ids::releaseMs, 10.0f}, {ids::mode, 0.0f},      {ids::warm, 1.0f},
    {ids::clara, 1.0f},      {ids::trafo, 1.0f},     {ids::tube, 1.0f},
    {ids::grit, 1.0f},       {ids::fx, 0.0f},
};

const std::vector<Setting> allLightsOn{
    {ids::inGainDb, 15.22999858856201f},
    {ids::outGainDb, 0.0f},
    {ids::clampCeilDb, -15.5f},
    {ids::releaseMs, 9.920764923095703f},
    {ids::mode, 1.0f},
    {ids::warm, 1.0f},
    {ids::clara, 1.0f},
    {ids::trafo, 1.0f},
    {ids::tube, 1.0f},
    {ids::grit, 1.0f},
    {ids::fx, 1.0f},
};

// args: channels, sample rate, host block size
void processWith (benchmark::State& state, const std::vector<Setting>& settings)
{
    const auto channels = (int)state.range (0);
    const auto rate = (double)state.range (1);
    const auto block = (int)state.range (2);

    QuarnAudioProcessor processor;
    const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    // The layout is set before prepareToPlay, so preparation sees the channel count under test.
    processor.setBusesLayout (layout);

    for (const auto& setting : settings)
    {
        auto* parameter = processor.getParameterState().getParameter (setting.id);
        // convertTo0to1 maps the preset's real value, such as -10 dB, into the normalised 0 to 1
        // range that setValueNotifyingHost takes.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (setting.value));
    }

    processor.setRateAndBufferSizeDetails (rate, block);
    processor.prepareToPlay (rate, block);

    // A second of programme-like noise, cycled through block by block.
    const auto length = std::max (block, (int)rate);
    juce::AudioBuffer<float> source (channels, length);
    juce::Random random (7);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < length; ++i)
            source.setSample (c, i, 0.5f * (random.nextFloat() * 2.0f - 1.0f));

    juce::AudioBuffer<float> audio (channels, block);
    juce::MidiBuffer midi;
    int position = 0;

    // The copy of the next input block is timed too: it costs a memcpy, far less than pausing
    // the clock would.
    for (auto _ : state)
    {
        // The loop wraps to the start when a whole block no longer fits. At 44100 Hz with
        // 4096-sample blocks, ten blocks use 40960 samples and the eleventh restarts at 0, so the
        // last 3140 samples are never played.
        if (position + block > length)
            position = 0;
        for (int c = 0; c < channels; ++c)
            audio.copyFrom (c, 0, source, c, position, block);
        position += block;

        processor.processBlock (audio, midi);
        // This keeps the compiler from treating the processed output as unused.
        benchmark::DoNotOptimize (audio.getReadPointer (0));
    }

    const auto audioSeconds = (double)state.iterations() * block / rate;
    // kIsRate divides by the run's time. Under UseRealTime that is wall time, so 100 s of audio in
    // 1 s reads as 100.
    state.counters["xRealTime"] = benchmark::Counter (audioSeconds, benchmark::Counter::kIsRate);
}

void processDefaults (benchmark::State& state)
{
    processWith (state, defaults);
}
void processSmashNGrab (benchmark::State& state)
{
    processWith (state, smashNGrab);
}
void processAllLightsOn (benchmark::State& state)
{
    processWith (state, allLightsOn);
}
} // namespace

// Each setting runs 2 × 3 × 3 = 18 argument combinations. The times are measured as wall time
// rather than CPU time.
#define QUARN_PROCESS_BENCHMARK(function)                                                                              \
    BENCHMARK (function)                                                                                               \
        ->ArgsProduct ({{1, 2}, {44100, 48000, 96000}, {64, 512, 4096}})                                               \
        ->ArgNames ({"channels", "rate", "block"})                                                                     \
        ->UseRealTime()

QUARN_PROCESS_BENCHMARK (processDefaults);
QUARN_PROCESS_BENCHMARK (processSmashNGrab);
QUARN_PROCESS_BENCHMARK (processAllLightsOn);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
