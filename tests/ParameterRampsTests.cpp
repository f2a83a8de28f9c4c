/*
 * Checks fillRamps, which writes per-sample arrays from the smoothed parameter values for one
 * chunk. The arrays hold linear ramps for gains and mixes, geometric ramps for cutoffs, and
 * coefficient arrays rewritten only while their value moves. The clip ceiling and limiter
 * threshold are derived from the ceiling gain at each sample. It also checks how allocateRamps
 * sizes those arrays.
 */
#include "EngineTestSupport.h"

#include "engine/ParameterIds.h"
#include "engine/TransferCurves.h"

#include <gtest/gtest.h>

namespace ids = ParameterIds;

// Straight after preparation nothing is smoothing, so every array holds its start value across the
// chunk.
TEST (ParameterRamps, aChunkWithNothingMovingHoldsEveryValueConstant)
{
    auto processor = EngineTest::makePrepared (48000.0, 512);
    auto& p = *processor;
    p.fillRamps (300);

    const std::pair<const char*, const juce::HeapBlock<float>*> steady[] {
        { "inGain", &p.rampInGain },   { "outGain", &p.rampOutGain },   { "hpfCutoff", &p.rampHpfCutoff },
        { "lpfCutoff", &p.rampLpfCutoff }, { "hpfOn", &p.rampHpfOn },   { "lpfOn", &p.rampLpfOn },
        { "ceiling", &p.rampCeilingGain }, { "warm", &p.rampWarm },     { "clara", &p.rampClara },
        { "trafo", &p.rampTrafo },     { "tube", &p.rampTube },         { "grit", &p.rampGrit },
        { "fx", &p.rampFx },           { "mode", &p.rampMode },         { "declick", &p.rampDeclickFade },
        { "safeOn", &p.rampSafeOn },   { "dualMono", &p.rampDualMono }, { "bypassMix", &p.rampBypassMix },
    };

    for (const auto& [name, ramp] : steady)
        for (int i = 0; i < 300; ++i)
            ASSERT_EQ ((*ramp)[i], (*ramp)[0]) << name << " at " << i;

    EXPECT_EQ (p.rampInGain[0], 1.0f);
    EXPECT_EQ (p.rampLpfCutoff[0], 20000.0f);
    EXPECT_EQ (p.rampBypassMix[0], 1.0f);
    EXPECT_FALSE (p.releaseCoefRamping);
    EXPECT_FALSE (p.safeCoefRamping);
    // 150 ms release at 48 samples per millisecond; the safety coefficient uses 0.15 s.
    EXPECT_FLOAT_EQ (p.releaseCoefValue, std::exp (-1.0f / (150.0f * 48.0f)));
    EXPECT_FLOAT_EQ (p.safeCoefValue, std::exp (-1.0f / (0.15f * 48000.0f)));

    for (int i = 0; i < 300; ++i)
    {
        ASSERT_EQ (p.rampClipCeiling[i], p.rampCeilingGain[i] * TransferCurves::clipCeilingFactor);
        ASSERT_EQ (p.rampLimiterThreshold[i], p.rampCeilingGain[i] * TransferCurves::limitThresholdFactor);
    }
}

// 20 ms at 48 kHz is 960 steps, so the 960th sample (index 959) reaches the target exactly and
// index 958 does not.
TEST (ParameterRamps, aGainRampLandsExactlyOnItsTargetAfterTwentyMilliseconds)
{
    auto processor = EngineTest::makePrepared (48000.0, 512);
    auto& p = *processor;
    const auto target = TransferCurves::dbToGain (-6.0f);
    p.inGainSmooth.setTargetValue (target);
    p.fillRamps (2048);

    EXPECT_GT (p.rampInGain[0], target);
    EXPECT_LT (p.rampInGain[0], 1.0f);
    EXPECT_NE (p.rampInGain[958], target);
    for (int i = 959; i < 2048; ++i)
        ASSERT_EQ (p.rampInGain[i], target) << i;

    // Linear: equal steps.
    EXPECT_NEAR (p.rampInGain[100] - p.rampInGain[99], p.rampInGain[800] - p.rampInGain[799], 1.0e-6f);
}

// A geometric ramp has a constant ratio per step, so its late steps in hertz are much larger than
// its early ones.
TEST (ParameterRamps, aCutoffRampRisesGeometrically)
{
    auto processor = EngineTest::makePrepared (48000.0, 512);
    auto& p = *processor;
    p.hpfCutoffSmooth.setCurrentAndTargetValue (100.0f);
    p.hpfCutoffSmooth.setTargetValue (1000.0f);
    p.fillRamps (1200); // 0.025 s = 1200 steps

    EXPECT_NEAR (p.rampHpfCutoff[1199], 1000.0f, 1.0e-2f);
    const auto ratioEarly = p.rampHpfCutoff[10] / p.rampHpfCutoff[9];
    const auto ratioLate = p.rampHpfCutoff[1100] / p.rampHpfCutoff[1099];
    EXPECT_NEAR (ratioEarly, ratioLate, 1.0e-5f);
    EXPECT_GT (p.rampHpfCutoff[1100] - p.rampHpfCutoff[1099], 5.0f * (p.rampHpfCutoff[10] - p.rampHpfCutoff[9]));
}

// Only the moving safety coefficient is rewritten; release's array keeps its old content.
TEST (ParameterRamps, movingCoefficientsAreWrittenAndStillOnesAreSkipped)
{
    auto processor = EngineTest::makePrepared (48000.0, 512);
    auto& p = *processor;
    const auto before = p.rampReleaseCoef[5];
    p.safeCoefSmooth.setTargetValue (0.5f);
    p.fillRamps (64);

    EXPECT_TRUE (p.safeCoefRamping);
    EXPECT_LT (p.rampSafeCoef[63], p.rampSafeCoef[0]);
    EXPECT_FALSE (p.releaseCoefRamping);
    EXPECT_EQ (p.rampReleaseCoef[5], before);
}

// Preparing with a 512-sample block still sizes the ramps at 32768. A full fill ends on each
// target, and the limiter threshold follows a ceiling gain of 1.
TEST (ParameterRamps, aFullLengthFillWritesEverySample)
{
    auto processor = EngineTest::makePrepared (48000.0, 512);
    auto& p = *processor;
    ASSERT_EQ (p.rampLength, 32768);
    p.outGainSmooth.setCurrentAndTargetValue (0.25f);
    p.warmSmooth.setTargetValue (1.0f);
    p.fillRamps (p.rampLength);

    EXPECT_EQ (p.rampOutGain[p.rampLength - 1], 0.25f);
    EXPECT_EQ (p.rampWarm[p.rampLength - 1], 1.0f);
    EXPECT_EQ (p.rampLimiterThreshold[p.rampLength - 1], TransferCurves::limitThresholdFactor);
}

// An unprepared processor has no ramps. Requests of zero or less still allocate one sample, and
// the new arrays start at 0.
TEST (ParameterRamps, allocationKeepsAtLeastOneSample)
{
    QuarnAudioProcessor processor;
    EXPECT_EQ (processor.rampLength, 0);
    EXPECT_EQ (processor.rampInGain.get(), nullptr);

    for (const auto& [requested, expected] : { std::pair { 0, 1 }, { -5, 1 }, { 100, 100 } })
    {
        processor.allocateRamps (requested);
        EXPECT_EQ (processor.rampLength, expected);
        EXPECT_NE (processor.rampDualMono.get(), nullptr);
        EXPECT_EQ (processor.rampDualMono[expected - 1], 0.0f);
    }
}
