#include "TestSupport.h"

#include "parameters/ParameterIds.h"

#include <gtest/gtest.h>

// What a user hears of the controls: filter responses, switches and sweeps without clicks or
// zipper steps, release times, and the input filters running on while bypassed.

namespace ids = ParameterIds;
using namespace TestSupport;

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

// A second-order Butterworth response in dB at f for a cutoff fc.
float butterworthDb (double f, double fc, bool highPass)
{
    const auto r = f / fc;
    const auto magnitude = (highPass ? r * r : 1.0) / std::sqrt (1.0 + r * r * r * r);
    return (float)(20.0 * std::log10 (magnitude));
}

// The largest step a sine of this frequency can take between samples at the given peak.
float naturalStep (double frequency, float peak)
{
    return (float)(2.0 * std::sin (juce::MathConstants<double>::pi * frequency / rate)) * peak;
}

// Per-cycle peak of channel 0 around sample `at`, divided by the input's.
float gainAround (const juce::AudioBuffer<float>& in, const juce::AudioBuffer<float>& out, int at, int cycle)
{
    return out.getMagnitude (0, at, cycle) / in.getMagnitude (0, at, cycle);
}
} // namespace

TEST (EngineResponse, theInputFiltersFollowSecondOrderButterworthResponses)
{
    struct Case
    {
        const char* id;
        float cutoff;
        double frequency;
        bool highPass;
    };

    const Case cases[]{
        {ids::inputHpf, 100.0f, 50.0, true},     {ids::inputHpf, 100.0f, 100.0, true},
        {ids::inputHpf, 100.0f, 1000.0, true},   {ids::inputLpf, 1000.0f, 100.0, false},
        {ids::inputLpf, 1000.0f, 1000.0, false}, {ids::inputLpf, 1000.0f, 2000.0, false},
    };

    for (const auto& c : cases)
    {
        auto processor = makeProcessor();
        setParameter (*processor, c.id, c.cutoff);
        prepare (*processor, rate, blockSize);

        EXPECT_NEAR (responseDb (*processor, rate, c.frequency), butterworthDb (c.frequency, c.cutoff, c.highPass),
                     Tolerance::filterDb)
            << c.id << " at " << c.cutoff << " Hz, heard at " << c.frequency << " Hz";
    }
}

TEST (EngineResponse, theExtraPanelsFilterSwitchTakesTheFiltersOutOfTheAudio)
{
    auto processor = makeProcessor();
    setParameter (*processor, ids::inputHpf, 1000.0f);
    prepare (*processor, rate, blockSize);
    ASSERT_LT (responseDb (*processor, rate, 100.0), -30.0f);

    processor->getEditorExchange().inputFilterType = 1;
    EXPECT_NEAR (responseDb (*processor, rate, 100.0), 0.0f, Tolerance::levelDb);

    processor->getEditorExchange().inputFilterType = 0;
    EXPECT_LT (responseDb (*processor, rate, 100.0), -30.0f);
}

// A stage or the mode switched on or off while music plays glides in or out: no sample-to-sample
// step larger than the settled sound with the switch either way takes.
TEST (EngineResponse, switchingEachStageAndTheModeMidSignalDoesNotClick)
{
    const char* switches[]{ids::warm, ids::clara, ids::trafo, ids::tube, ids::grit, ids::fx, ids::mode};
    const auto length = (int)rate;
    const auto input = sine (2, length, rate, 0.5f, 150.0);

    for (const auto* id : switches)
    {
        const auto render = [&] (int switchAt, bool startOn)
        {
            auto processor = makeProcessor();
            if (juce::String (id) == ids::mode)
                for (const auto* stage : {ids::warm, ids::clara, ids::trafo, ids::tube, ids::grit})
                    setParameter (*processor, stage, 1.0f);

            setParameter (*processor, id, startOn ? 1.0f : 0.0f);
            prepare (*processor, rate, 64);

            auto audio = input;
            juce::MidiBuffer midi;
            for (int start = 0; start < length; start += 64)
            {
                if (start == switchAt)
                    setParameter (*processor, id, startOn ? 0.0f : 1.0f);

                juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, start, 64);
                processor->processBlock (block, midi);
            }
            return audio;
        };

        const auto steady =
            std::max (largestStep (render (-1, false), 0, length / 4), largestStep (render (-1, true), 0, length / 4));

        for (const auto startOn : {false, true})
        {
            const auto switched = render (length / 2, startOn);
            EXPECT_LE (largestStep (switched, 0, length / 4), 1.2f * steady) << id << (startOn ? " off" : " on");
        }
    }
}

// Mid-glide the stage's amount is partial: every sample lies between the sound without the stage
// and the sound with it.
TEST (EngineResponse, aGlidingStageBlendsBetweenItsDryAndItsFullSound)
{
    const auto input = sine (2, 4096, rate, 0.7f, 200.0);

    const auto render = [&] (bool on, int switchAt)
    {
        auto processor = makeProcessor();
        setParameter (*processor, ids::tube, on ? 1.0f : 0.0f);
        prepare (*processor, rate, 64);
        auto audio = input;
        juce::MidiBuffer midi;
        for (int start = 0; start < audio.getNumSamples(); start += 64)
        {
            if (start == switchAt)
                setParameter (*processor, ids::tube, 1.0f);
            juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, start, 64);
            processor->processBlock (block, midi);
        }
        return audio;
    };

    const auto dry = render (false, -1), full = render (true, -1), gliding = render (false, 1024);
    ASSERT_GT (maxAbsDifference (dry, full, 0, 0), 0.01f) << "the tube is heard at this level";

    int partial = 0;
    for (int i = 1024; i < 1024 + 960; ++i)
    {
        const auto lo = std::min (dry.getSample (0, i), full.getSample (0, i));
        const auto hi = std::max (dry.getSample (0, i), full.getSample (0, i));
        const auto y = gliding.getSample (0, i);
        ASSERT_GE (y, lo - Tolerance::floatRounding) << i;
        ASSERT_LE (y, hi + Tolerance::floatRounding) << i;
        partial += (y > lo + 1.0e-4f && y < hi - 1.0e-4f) ? 1 : 0;
    }

    EXPECT_GT (partial, 100) << "the amount glides through partial values";
}

// The clamp recovers with the release control and the safety limiter with its mode's time: one
// release time after the overload stops, the remaining reduction is 1/e of what it was.
TEST (EngineResponse, theReleaseTimeIsHeardOnTheOutput)
{
    struct Case
    {
        const char* name;
        float ceilingDb, outGainDb, releaseMs;
        int limiterMode;
        double seconds;
    };

    const Case cases[]{
        {"clamp, 50 ms", -12.0f, 0.0f, 50.0f, 0, 0.05},
        {"clamp, 300 ms", -12.0f, 0.0f, 300.0f, 0, 0.3},
        {"safety limiter Safe", 0.0f, 12.0f, 1.0f, 1, 0.15},
        {"safety limiter Aggro", 0.0f, 12.0f, 1.0f, 2, 0.01},
    };

    constexpr double frequency = 1000.0;
    const auto cycle = (int)(rate / frequency);

    for (const auto& c : cases)
    {
        auto processor = makeProcessor();
        setParameter (*processor, ids::clampCeilDb, c.ceilingDb);
        setParameter (*processor, ids::outGainDb, c.outGainDb);
        setParameter (*processor, ids::releaseMs, c.releaseMs);
        setParameter (*processor, ids::safeLimiterMode, (float)c.limiterMode);
        prepare (*processor, rate, blockSize);

        // Half a second 6 dB over the threshold, then a level far under it.
        const auto drop = (int)rate / 2;
        auto input = sine (2, (int)rate * 2, rate, 0.5f, frequency);
        input.applyGain (drop, input.getNumSamples() - drop, 0.1f);
        auto output = input;
        processInBlocks (*processor, output, blockSize);

        const auto makeUp = juce::Decibels::decibelsToGain (c.outGainDb);
        const auto reduced = gainAround (input, output, drop - cycle, cycle) / makeUp;
        const auto later = gainAround (input, output, drop + (int)(c.seconds * rate), cycle) / makeUp;
        ASSERT_LT (reduced, 0.7f) << c.name;

        EXPECT_NEAR ((1.0f - later) / (1.0f - reduced), std::exp (-1.0f), 0.06f) << c.name;
    }
}

TEST (EngineResponse, theInputFiltersKeepRunningWhileBypassed)
{
    const auto input = noise (2, (int)rate, 0.3f, 9);
    juce::AudioBuffer<float> results[2];

    for (const auto bypassFirst : {false, true})
    {
        auto processor = makeProcessor();
        setParameter (*processor, ids::inputHpf, 2000.0f);
        setParameter (*processor, ids::inputLpf, 3000.0f);
        prepare (*processor, rate, blockSize);

        auto audio = input;
        juce::MidiBuffer midi;
        for (int start = 0; start < audio.getNumSamples(); start += blockSize)
        {
            if (bypassFirst)
                setParameter (*processor, ids::bypassOn, start < audio.getNumSamples() / 2 ? 1.0f : 0.0f);

            juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, start,
                                            std::min (blockSize, audio.getNumSamples() - start));
            processor->processBlock (block, midi);
        }

        results[bypassFirst ? 1 : 0] = audio;
    }

    // Once the 20 ms crossfade back is over, the filters sound as if never bypassed.
    const auto from = (int)rate / 2 + (int)(0.02 * rate) + blockSize;
    juce::AudioBuffer<float> a (results[0].getArrayOfWritePointers(), 2, from, (int)rate - from);
    juce::AudioBuffer<float> b (results[1].getArrayOfWritePointers(), 2, from, (int)rate - from);
    EXPECT_LE (maxAbsDifference (a, b, 0, 0), Tolerance::floatRounding);
    EXPECT_LE (maxAbsDifference (a, b, 1, 1), Tolerance::floatRounding);
}

// Each float control swept end to end while a tone plays moves the sound smoothly: no step between
// samples beyond what the tone itself takes at the loudest level it reaches.
TEST (EngineResponse, everyFloatParameterSweepsWithoutZipperSteps)
{
    const char* floats[]{ids::inGainDb, ids::outGainDb, ids::clampCeilDb, ids::releaseMs, ids::inputHpf, ids::inputLpf};
    constexpr double frequency = 200.0;
    const auto length = (int)rate;

    for (const auto* id : floats)
    {
        auto processor = makeProcessor();
        setParameter (*processor, ids::safeLimiterMode, 0.0f);
        prepare (*processor, rate, blockSize);
        auto* parameter = processor->getParameterState().getParameter (id);

        auto audio = sine (2, length, rate, 0.2f, frequency);
        juce::MidiBuffer midi;
        for (int start = 0, b = 0; start < length; start += blockSize, ++b)
        {
            parameter->setValueNotifyingHost ((float)b * blockSize / (float)length);
            juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, start,
                                            std::min (blockSize, length - start));
            processor->processBlock (block, midi);
        }

        ASSERT_TRUE (allFinite (audio)) << id;
        const auto peak = audio.getMagnitude (0, 0, length);
        EXPECT_LE (largestStep (audio, 0), 1.5f * naturalStep (frequency, peak) + 1.0e-4f) << id;
    }
}

TEST (EngineResponse, aPreparedProcessorPlaysItsSettingsFromTheFirstSampleWithoutAGlide)
{
    auto processor = makeProcessor();
    setParameter (*processor, ids::inGainDb, 6.0f);
    prepare (*processor, rate, blockSize);

    const auto input = sine (2, blockSize, rate, 0.1f);
    auto output = input;
    processInBlocks (*processor, output, blockSize);

    const auto gain = juce::Decibels::decibelsToGain (6.0f);
    for (int i = 0; i < blockSize; ++i)
        ASSERT_NEAR (output.getSample (0, i), input.getSample (0, i) * gain, Tolerance::floatRounding) << i;
}
