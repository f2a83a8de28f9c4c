/*
 * Checks prepareToPlay and reset. Preparation gives each smoothed value its ramp time at the new
 * rate and starts it at the current parameters with no ramp. It sizes the ramps and the dry
 * buffer, clears envelopes, flags and holds, and restarts the slow wander. reset clears running
 * state but leaves smoothing targets alone. It also checks how the input filter clamps its cutoffs
 * against the sample rate.
 */
#include "EngineTestSupport.h"

#include "engine/ParameterIds.h"

#include <gtest/gtest.h>

namespace ids = ParameterIds;

namespace
{
    // Counts getNextValue calls until the value stops smoothing; the cap of a million ends a value
    // that never settles.
    template <typename Smoothed>
    int stepsToReach (Smoothed& smoothed, float target)
    {
        smoothed.setTargetValue (target);
        int steps = 0;
        while (smoothed.isSmoothing() && steps < 1000000)
        {
            smoothed.getNextValue();
            ++steps;
        }
        return steps;
    }
}

// At 44.1 kHz, 882 steps are 20 ms, 1764 are 40 ms and 1323 are 30 ms. 1014 is 23 ms, and 661 and
// 1102 are 15 ms and 25 ms with the half step dropped.
TEST (Preparation, everySmoothedValueGetsItsRampTime)
{
    auto processor = EngineTest::makePrepared (44100.0, 512);
    auto& p = *processor;

    const std::tuple<const char*, juce::SmoothedValue<float>*, int> linear[] {
        { "inGain", &p.inGainSmooth, 882 },       { "outGain", &p.outGainSmooth, 882 },
        { "ceiling", &p.ceilingGainSmooth, 882 }, { "warm", &p.warmSmooth, 882 },
        { "trafo", &p.trafoSmooth, 882 },         { "tube", &p.tubeSmooth, 882 },
        { "clara", &p.claraSmooth, 882 },         { "grit", &p.gritSmooth, 882 },
        { "fx", &p.fxSmooth, 882 },               { "release", &p.releaseCoefSmooth, 882 },
        { "dualMono", &p.dualMonoSmooth, 882 },   { "bypassMix", &p.bypassMixSmooth, 882 },
        { "hpfOn", &p.hpfOnSmooth, 1764 },        { "lpfOn", &p.lpfOnSmooth, 1323 },
        { "mode", &p.modeSmooth, 1323 },          { "safeOn", &p.safeOnSmooth, 1014 },
        { "safeCoef", &p.safeCoefSmooth, 1014 },  { "declick", &p.declickFadeSmooth, 661 },
    };

    for (const auto& [name, smoothed, steps] : linear)
        EXPECT_EQ (stepsToReach (*smoothed, 0.5f), steps) << name;

    EXPECT_EQ (stepsToReach (p.hpfCutoffSmooth, 500.0f), 1102);
    EXPECT_EQ (stepsToReach (p.lpfCutoffSmooth, 500.0f), 1102);
}

// 0.15 s gives 6615 samples at 44.1 kHz, 7200 at 48 kHz and 1200 at 8 kHz. Limiter modes 0 and 1
// use it, mode 2 uses 10 ms (480 samples at 48 kHz), and mode 0 turns the limiter off.
TEST (Preparation, startsFromTheCurrentParametersWithoutRamps)
{
    struct Case
    {
        double rate;
        float inGainDb, hpf, lpf;
        int limiterMode, linkMode;
        float inGain, hpfCutoff, hpfOn, lpfCutoff, lpfOn, safeCoef, safeOn, dualMono;
    };

    // High-pass 0 reads off with the cutoff at 10 Hz. Low-pass 20001 reads off with the cutoff at
    // 20000, while 20000 stays on and at 8 kHz clamps to 3920 (0.49 of the rate). Link mode 1
    // turns on dual mono.
    const Case cases[] {
        { 44100.0, -6.0f, 0.0f, 20001.0f, 1, 0, 0.501187f, 10.0f, 0.0f, 20000.0f, 0.0f, std::exp (-1.0f / 6615.0f), 1.0f, 0.0f },
        { 48000.0, -30.0f, 120.0f, 5000.0f, 2, 1, 0.0316228f, 120.0f, 1.0f, 5000.0f, 1.0f, std::exp (-1.0f / 480.0f), 1.0f, 1.0f },
        { 48000.0, 0.0f, 0.0f, 20001.0f, 1, 0, 1.0f, 10.0f, 0.0f, 20000.0f, 0.0f, std::exp (-1.0f / 7200.0f), 1.0f, 0.0f },
        { 48000.0, 0.0f, 0.0f, 20001.0f, 0, 0, 1.0f, 10.0f, 0.0f, 20000.0f, 0.0f, std::exp (-1.0f / 7200.0f), 0.0f, 0.0f },
        { 8000.0, 0.0f, 0.0f, 20000.0f, 1, 0, 1.0f, 10.0f, 0.0f, 3920.0f, 1.0f, std::exp (-1.0f / 1200.0f), 1.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        QuarnAudioProcessor p;
        EngineTest::setParameter (p, ids::inGainDb, c.inGainDb);
        EngineTest::setParameter (p, ids::inputHpf, c.hpf);
        EngineTest::setParameter (p, ids::inputLpf, c.lpf);
        EngineTest::setParameter (p, ids::safeLimiterMode, (float) c.limiterMode);
        EngineTest::setParameter (p, ids::clampLinkMode, (float) c.linkMode);
        p.prepareToPlay (c.rate, 512);

        const auto label = juce::String (c.rate) + " Hz, in " + juce::String (c.inGainDb);
        EXPECT_NEAR (p.inGainSmooth.getCurrentValue(), c.inGain, 1.0e-6f) << label;
        EXPECT_NEAR (p.hpfCutoffSmooth.getCurrentValue(), c.hpfCutoff, 1.0e-3f) << label;
        EXPECT_EQ (p.hpfOnSmooth.getCurrentValue(), c.hpfOn) << label;
        EXPECT_NEAR (p.lpfCutoffSmooth.getCurrentValue(), c.lpfCutoff, 1.0e-3f) << label;
        EXPECT_EQ (p.lpfOnSmooth.getCurrentValue(), c.lpfOn) << label;
        EXPECT_FLOAT_EQ (p.safeCoefSmooth.getCurrentValue(), c.safeCoef) << label;
        EXPECT_EQ (p.safeOnSmooth.getCurrentValue(), c.safeOn) << label;
        EXPECT_EQ (p.dualMonoSmooth.getCurrentValue(), c.dualMono) << label;
        EXPECT_EQ (p.lastClampLinkMode, c.linkMode) << label;
        EXPECT_EQ (p.lastSafeLimiterMode, c.limiterMode) << label;

        for (auto* smoothed : { &p.inGainSmooth, &p.hpfOnSmooth, &p.lpfOnSmooth, &p.safeOnSmooth, &p.safeCoefSmooth,
                                &p.dualMonoSmooth, &p.bypassMixSmooth, &p.declickFadeSmooth, &p.releaseCoefSmooth })
            EXPECT_FALSE (smoothed->isSmoothing()) << label;

        EXPECT_FALSE (p.hpfCutoffSmooth.isSmoothing()) << label;
        EXPECT_FALSE (p.lpfCutoffSmooth.isSmoothing()) << label;
    }
}

// Capacity is the larger of the block size and 32768, so hosts up to 32768 share one size. The dry
// buffer is stereo.
TEST (Preparation, sizesTheRampsAndDryBufferForTheLargerOfTheBlockAnd32768)
{
    for (const auto& [block, capacity] : { std::pair { 512, 32768 }, { 32768, 32768 }, { 65536, 65536 } })
    {
        auto p = EngineTest::makePrepared (48000.0, block);
        EXPECT_EQ (p->rampCapacity, capacity);
        EXPECT_EQ (p->rampLength, capacity);
        EXPECT_EQ (p->dryBuffer.getNumChannels(), 2);
        EXPECT_GE (p->dryBuffer.getNumSamples(), capacity);
    }
}

// Envelopes and grit gain return to 1, pending resets, stateReloaded and the last output clear,
// and stageWasOn is kept. 144000 samples are 3 s at 48 kHz, the wander's half-life. 12000 to 28800
// samples are 0.25 s to 0.6 s.
TEST (Preparation, clearsEnvelopesFlagsAndHoldsAndSetsTheWander)
{
    auto processor = EngineTest::makePrepared (48000.0, 512);
    auto& p = *processor;

    p.clampStage.clampEnvL = 0.3f;
    p.safetyLimiter.safeEnvLinked = 0.2f;
    p.gritStage.gritGain = 0.5f;
    p.stageResetPending[QuarnAudioProcessor::claraIndex] = true;
    p.stageWasOn[QuarnAudioProcessor::claraIndex] = true;
    p.stateReloaded = true;
    p.lastOutput[1] = 0.7f;
    p.wanderValue = 0.003f;
    p.prepareToPlay (48000.0, 512);

    EXPECT_EQ (p.clampStage.clampEnvL, 1.0f);
    EXPECT_EQ (p.safetyLimiter.safeEnvLinked, 1.0f);
    EXPECT_EQ (p.gritStage.gritGain, 1.0f);
    EXPECT_FALSE (p.stageResetPending[QuarnAudioProcessor::claraIndex]);
    EXPECT_TRUE (p.stageWasOn[QuarnAudioProcessor::claraIndex]);
    EXPECT_FALSE (p.stateReloaded.load());
    EXPECT_EQ (p.lastOutput[1], 0.0f);
    EXPECT_EQ (p.wanderValue, 0.0f);
    EXPECT_FLOAT_EQ (p.wanderCoef, std::pow (0.5f, 1.0f / 144000.0f));
    EXPECT_GE (p.wanderSamplesLeft, 12000);
    EXPECT_LE (p.wanderSamplesLeft, 28800);
    EXPECT_EQ (p.currentSampleRate, 48000.0f);
}

TEST (Preparation, resetClearsRunningStateButNotSmoothing)
{
    auto processor = EngineTest::makePrepared (48000.0, 512);
    auto& p = *processor;
    p.inGainSmooth.setTargetValue (0.5f);
    p.clampStage.clampEnvLinked = 0.4f;
    p.gritStage.gritLevelEnv = 0.3f;
    p.lastOutput[0] = 0.2f;
    p.declickHold[1] = 0.1f;

    // Feeding one sample leaves state in the filter for reset to clear.
    p.inputFilters.processSample (0, 0.9f, 1.0f, 1.0f);

    p.reset();

    EXPECT_EQ (p.clampStage.clampEnvLinked, 1.0f);
    EXPECT_EQ (p.gritStage.gritLevelEnv, 0.0f);
    EXPECT_EQ (p.lastOutput[0], 0.0f);
    EXPECT_EQ (p.declickHold[1], 0.0f);
    EXPECT_TRUE (p.inGainSmooth.isSmoothing());
    EXPECT_EQ (p.inGainSmooth.getTargetValue(), 0.5f);

    // A cleared filter answers silence with silence.
    EXPECT_EQ (p.inputFilters.processSample (0, 0.0f, 1.0f, 1.0f), 0.0f);
}

TEST (InputFilterStage, cutoffsStayBelowNyquistAndAboveTenHertzWhereThatFits)
{
    const std::tuple<float, float, float, float> cases[] {
        // sample rate, requested cutoff, high-pass result, low-pass result
        { 44100.0f, 20000.0f, 20000.0f, 20000.0f },
        { 8000.0f, 20000.0f, 3920.0f, 3920.0f },
        { 48000.0f, 2.0f, 10.0f, 10.0f },
        { 16.0f, 1000.0f, 7.84f, 7.84f },
        { 16.0f, 0.5f, 7.84f, 7.84f },
        { 1.0f, 5.0f, 1.0f, 1.0f },
    };

    for (const auto& [rate, cutoff, hpf, lpf] : cases)
    {
        InputFilterStage filters;
        filters.sampleRate = rate;
        EXPECT_FLOAT_EQ (filters.clampHpfCutoff (cutoff), hpf) << rate << " Hz, " << cutoff;
        EXPECT_FLOAT_EQ (filters.clampLpfCutoff (cutoff), lpf) << rate << " Hz, " << cutoff;
    }
}
