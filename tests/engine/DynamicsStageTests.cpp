/*
 * These tests check the Grit, Clamp and safety-limiter dynamics stages and the meter-gain helper
 * at the level of single chunks and single samples. Plain, uncached forms of Grit's curves and its
 * decibel compressor serve as references. The stage's cached curves must match them within float
 * rounding, and its gain shortcuts must match them bit for bit. ClampRig fills per-sample
 * threshold, ceiling, grit and link arrays for one chunk and points ClampStage::Inputs at them.
 * Each case builds a fresh stage, so no envelope or gain state carries over from one case to the
 * next.
 */
#include "StageTestSignals.h"

#include "engine/TransferCurves.h"
#include "engine/stages/ClampStage.h"
#include "engine/stages/GritCurves.h"
#include "engine/stages/GritStage.h"
#include "engine/stages/MeterGain.h"
#include "engine/stages/SafetyLimiter.h"

#include <gtest/gtest.h>

namespace
{
// Grit's curves written out plainly, without the cached constants, as the reference the
// cached ones must follow within float rounding.
namespace PlainGritCurves
{
    inline float asymSaturationCore (float x, float drive, float bias)
    {
        // Subtracting the curve's value at x = 0 pins 0 to 0, which the silent-channel test relies
        // on. Dividing by the drive undoes the drive's gain on small signals, and the 0.25 floor
        // keeps a small drive from inflating the quotient.
        return (TransferCurves::rationalTanh (drive * (x + bias)) - TransferCurves::rationalTanh (drive * bias)) /
               std::max (drive, 0.25f);
    }

    // m: 0 Modern to 1 Vintage. The bias makes the two half-waves saturate differently.
    inline float gritAsymSaturation (float x, float m)
    {
        // At m = 0 the drive is 1.45 and the bias 0.045; at m = 1 they are 1.9 and 0.085.
        const auto shaped = asymSaturationCore (x, 1.45f + 0.45f * m, 0.045f + 0.04f * m);
        // Only part of the shaped curve is mixed with the dry x: 0.55 of it at Modern and 0.72 at
        // Vintage.
        return x + (0.55f + 0.17f * m) * (shaped - x);
    }

    // Lifts small samples by up to (1 + amount); the lift fades out between 0.55 and 0.98 of
    // the ceiling.
    inline float gritPreShape (float x, float ceiling, float amount)
    {
        // The max guards against dividing by a zero ceiling.
        const auto r = std::abs (x / std::max (ceiling, 1.0e-6f));
        // e runs from 0 at r = 0.55 to 1 at r = 0.98; for example, r = 0.765 gives e = 0.5.
        const auto e = juce::jlimit (0.0f, 1.0f, (r - 0.55f) / 0.43f);
        // For x at 0.1 of the ceiling, r = 0.1 and e clamps to 0, so the factor is 1 + amount *
        // 0.99.
        return x * (1.0f + amount * (1.0f - r * r) * (1.0f - TransferCurves::smoothstep (e)));
    }

    // Saturates the top from 5 dB under the ceiling to 1 dB over it.
    inline float gritTopSaturation (float y, float ceiling, float m)
    {
        const auto lo = ceiling * 0.56234133f; // 10^-0.25
        const auto hi = ceiling * 1.12201845f; // 10^0.05
        // The 1e-9 floor keeps the division finite when the ceiling is 0. Below lo the clamp gives
        // 0, so no saturation is mixed in.
        const auto e =
            TransferCurves::smoothstep (juce::jlimit (0.0f, 1.0f, (std::abs (y) - lo) / std::max (hi - lo, 1.0e-9f)));
        // The drive spans 1.65 at Modern to 2.15 at Vintage.
        const auto g = 1.65f + 0.5f * m;
        // At full e, a fraction of 0.48 to 0.65 of the gap between the saturated value and the dry
        // y is added.
        return y + (TransferCurves::rationalTanh (g * y) / g - y) * e * (0.48f + 0.17f * m);
    }
} // namespace PlainGritCurves

// This is the sample rate used for every coefficient and settling length in this file.
constexpr float rate = 48000.0f;
constexpr float dbTolerance = 0.01f;

float releaseCoefficient (float seconds)
{
    // This is a one-pole coefficient for a time constant in seconds; for example, 0.1 s gives
    // exp(-1/4800), about 0.99979.
    return std::exp (-1.0f / (seconds * rate));
}

// A gain of 0 gives minus infinity, and 0.5 gives about -6.02 dB.
float gainDb (float gain)
{
    return 20.0f * std::log10 (gain);
}

// Clamp inputs for a fixed ceiling, release and link blend over one chunk.
struct ClampRig
{
    // The threshold and the clip ceiling come from the same ceilingDb, scaled by two different
    // factors. Grit is held at 0 and the link is held at dualMono for the whole chunk.
    ClampRig (int length, float ceilingDb, float dualMono, float releaseSeconds = 0.1f)
        : threshold ((size_t)length, TransferCurves::dbToGain (ceilingDb) * TransferCurves::limitThresholdFactor)
        , ceiling ((size_t)length, TransferCurves::dbToGain (ceilingDb) * TransferCurves::clipCeilingFactor)
        , grit ((size_t)length, 0.0f)
        , link ((size_t)length, dualMono)
    {
        // The inputs hold raw pointers into the vectors, so the rig must outlive processing and
        // the vectors must not be resized.
        inputs.threshold = threshold.data();
        inputs.clipCeiling = ceiling.data();
        inputs.releaseValue = releaseCoefficient (releaseSeconds);
        inputs.grit = grit.data();
        relink();
    }

    // The link is classified from the array's contents, so it must be called again after the link
    // values change.
    void relink() { inputs.link = StereoLink::forChunk (link.data(), (int)link.size()); }

    std::vector<float> threshold, ceiling, grit, link;
    ClampStage::Inputs inputs;
};
} // namespace

TEST (GritStage, settlesAtItsSpecifiedReductionsInModernAndVintage)
{
    struct Case
    {
        float mode;
        float levelOverCeilingDb;
        float computedDb; // the compressor's settled gain
        float depth;
    };

    // At 3 dB over the threshold with a ratio of 2.35, the output sits 3/2.35 dB over, so the
    // reduction is 3/2.35 - 3, about -1.72 dB.
    const auto kneeEdgeVintage = 3.0f / 2.35f - 3.0f;
    const Case cases[]{
        {0.0f, 0.0f, -1.0f, 0.65f},          // 2 dB over the threshold: the knee's upper edge
        {1.0f, 0.0f, kneeEdgeVintage, 0.8f}, // 3 dB over, knee 6, ratio 2.35
        {0.0f, 20.0f, -4.0f, 0.65f},         // far over: the reduction stops at the knee width
        {1.0f, 20.0f, -6.0f, 0.8f},          {0.0f, -10.0f, 0.0f, 0.65f}, // under the knee: no reduction
    };

    const auto ceiling = TransferCurves::clipCeilingFactor;

    for (const auto& c : cases)
    {
        GritStage grit;
        const auto timing = GritStage::timingFor (c.mode, rate);
        const auto level = ceiling * TransferCurves::dbToGain (c.levelOverCeilingDb);
        float g = 1.0f;
        // One second at a constant level lets both the envelope and the gain settle.
        for (int i = 0; i < (int)rate; ++i)
            g = grit.computeGritGain (level, ceiling, c.mode, timing.attack, timing.release);

        EXPECT_NEAR (gainDb (g), c.computedDb, dbTolerance) << "mode " << c.mode << ", " << c.levelOverCeilingDb;
        // The depth blends the gain toward unity; for example, depth 0.65 with g = -4 dB (0.631)
        // gives 0.760.
        const auto applied = 1.0f + c.depth * (g - 1.0f);
        const auto expectedApplied = 1.0f + c.depth * (TransferCurves::dbToGain (c.computedDb) - 1.0f);
        EXPECT_NEAR (gainDb (applied), gainDb (expectedApplied), dbTolerance);
    }
}

TEST (GritStage, reportsTheAmountWeightedGainToBothMetersAndBlendsWithItsInput)
{
    GritStage grit;
    StageTestChunk chunk (2, 4800, 0.0f);
    chunk.fillSine (0, 1.5f, 200.0, rate);
    const auto input = chunk.channels;
    const auto half = chunk.ramp (0.5f);
    const auto ceiling = chunk.ramp (TransferCurves::clipCeilingFactor);
    float meter[2]{1.0f, 1.0f};
    grit.prepare ({rate, 2, 4800});
    grit.process (chunk.view(), half.data(), ceiling.data(), meter);

    EXPECT_LT (meter[0], 1.0f);
    EXPECT_EQ (meter[0], meter[1]) << "the detector is linked";
    // At amount 0.5, the deepest Modern reduction of -4 dB at depth 0.65 (-2.6 dB, 0.741) bounds
    // the meter from below at about 0.870.
    EXPECT_GE (meter[0], 1.0f + 0.5f * (TransferCurves::dbToGain (-4.0f * 0.65f) - 1.0f) - 1.0e-4f);
    EXPECT_NE (chunk.channels[0], input[0]);

    // The right channel is silent: asymmetric saturation maps 0 to 0 and the blend keeps it.
    for (auto sample : chunk.channels[1])
        ASSERT_EQ (sample, 0.0f);
}

TEST (ClampStage, holdsEveryPeakAtTheThresholdFromTheFirstOverThresholdSampleOn)
{
    for (auto ceilingDb : {0.0f, -12.0f})
    {
        for (auto dual : {0.0f, 1.0f})
        {
            ClampStage clamp;
            ClampRig rig (4800, ceilingDb, dual);
            StageTestChunk chunk (2, 4800, 0.0f);
            chunk.fillSine (0, 2.0f, 1000.0, rate);
            chunk.fillSine (1, 1.5f, 300.0, rate);
            float meter[2]{1.0f, 1.0f};
            clamp.process (chunk.view(), rig.inputs, meter);

            const auto threshold = rig.threshold[0];
            float peak = 0.0f;
            for (auto& channel : chunk.channels)
                for (auto sample : channel)
                    peak = std::max (peak, std::abs (sample));

            EXPECT_LE (peak, threshold * (1.0f + 1.0e-6f)) << ceilingDb << " dB, dual " << dual;
            EXPECT_GT (peak, threshold * 0.999f);
            // The 2.0 peak is about 6 dB over unity, so the meter must report more than 5.9 dB of
            // reduction relative to the ceiling.
            EXPECT_LT (meter[0], TransferCurves::dbToGain (-5.9f + ceilingDb));
        }
    }
}

TEST (ClampStage, softShapesBendPeaksUnderTheCeilingAndGritPullsTowardTheSoftest)
{
    const auto ceiling = 1.0f;
    // Shape 0 leaves 0.95 alone while shape 1 bends it. At 0.85, shape 1 is still flat but shape 2
    // bends, so the higher shape starts bending lower.
    EXPECT_EQ (ClampStage::clip (0.95f, ceiling, 0, 0.0f), 0.95f);
    EXPECT_LT (ClampStage::clip (0.95f, ceiling, 1, 0.0f), 0.95f);
    EXPECT_EQ (ClampStage::clip (0.85f, ceiling, 1, 0.0f), 0.85f);
    EXPECT_LT (ClampStage::clip (0.85f, ceiling, 2, 0.0f), 0.85f);
    EXPECT_EQ (ClampStage::clip (0.85f, ceiling, 0, 1.0f), TransferCurves::softClip (0.85f, ceiling, 0.18f));
    EXPECT_FLOAT_EQ (ClampStage::clip (0.85f, ceiling, 0, 0.5f),
                     0.5f * (0.85f + TransferCurves::softClip (0.85f, ceiling, 0.18f)));
}

TEST (ClampStage, dualMonoReducesOnlyTheLoudChannelAndStereoReducesBoth)
{
    for (auto dual : {0.0f, 1.0f})
    {
        ClampStage clamp;
        ClampRig rig (4800, 0.0f, dual);
        StageTestChunk chunk (2, 4800, 0.0f);
        chunk.fillSine (0, 2.0f, 1000.0, rate);
        chunk.fillSine (1, 0.25f, 1000.0, rate);
        const auto quiet = chunk.channels[1];
        float meter[2]{1.0f, 1.0f};
        clamp.process (chunk.view(), rig.inputs, meter);

        // The 2.0 peak has to be reduced below 0.6 of its level.
        EXPECT_LT (meter[0], 0.6f);
        if (dual > 0.5f)
        {
            EXPECT_EQ (chunk.channels[1], quiet);
            EXPECT_EQ (meter[1], 1.0f);
        }
        else
        {
            EXPECT_NEAR (meter[1], meter[0], 1.0e-6f);
            // In linked stereo the quiet channel takes the same gain, so its 0.25 peak must fall
            // below 0.25 * 0.6.
            EXPECT_LT (*std::max_element (chunk.channels[1].begin(), chunk.channels[1].end()), 0.25f * 0.6f);
        }
    }
}

TEST (ClampStage, aGlidingLinkBlendsTheLinkedAndPerChannelResults)
{
    ClampStage clamp;
    ClampRig rig (960, 0.0f, 0.0f);
    // The link rises from 1/960 to exactly 1 over the chunk, so the last sample is fully
    // per-channel.
    for (size_t i = 0; i < rig.link.size(); ++i)
        rig.link[i] = (float)(i + 1) / (float)rig.link.size();
    rig.relink();
    // The link array changes within the chunk, so the moving-blend path must be the one chosen.
    ASSERT_EQ (rig.inputs.link.linkCase, StereoLink::Case::movingBlend);

    StageTestChunk chunk (2, 960, 0.0f);
    std::fill (chunk.channels[0].begin(), chunk.channels[0].end(), 2.0f);
    std::fill (chunk.channels[1].begin(), chunk.channels[1].end(), 0.5f);
    float meter[2]{1.0f, 1.0f};
    clamp.process (chunk.view(), rig.inputs, meter);

    // The quiet channel moves from the linked gain to no reduction as the blend glides.
    const auto linkedQuiet = 0.5f * rig.threshold[0] / 2.0f;
    const auto& quiet = chunk.channels[1];
    EXPECT_NEAR (quiet.front(), linkedQuiet, 0.01f);
    // At index 479 the link is 480/960 = 0.5, so the output lies halfway between the linked value
    // and the dry 0.5.
    EXPECT_NEAR (quiet[479], linkedQuiet + 0.5f * (0.5f - linkedQuiet), 0.01f);
    EXPECT_NEAR (quiet.back(), 0.5f, 1.0e-6f);
    EXPECT_TRUE (std::is_sorted (quiet.begin(), quiet.end()));
}

TEST (SafetyLimiter, neverLetsASampleOverItsHardStopAtFullWetAmount)
{
    for (auto dual : {0.0f, 0.4f, 1.0f})
    {
        SafetyLimiter limiter;
        StageTestChunk chunk (2, 9600, 0.0f);
        // Noise at 30 drives the limiter far past its stop.
        chunk.fillNoise (30.0f, 3);
        const auto on = chunk.ramp (1.0f);
        const auto dualMono = chunk.ramp (dual);
        SafetyLimiter::Inputs inputs;
        inputs.safeOn = on.data();
        inputs.releaseValue = releaseCoefficient (0.01f);
        // A link of 0.4 exercises the partial blend between the linked and per-channel cases.
        inputs.link = StereoLink::forChunk (dualMono.data(), chunk.view().count);
        float meter[2]{1.0f, 1.0f};
        limiter.process (chunk.view(), inputs, meter);

        for (auto& channel : chunk.channels)
            for (auto sample : channel)
                ASSERT_LE (std::abs (sample), TransferCurves::safeLimitCeiling);
        EXPECT_LT (meter[0], 0.1f);
    }
}

TEST (GritStage, itsCachedCurvesFollowThePlainCurvesWithinFloatRounding)
{
    constexpr float rounding = 4.0e-7f; // a few float roundings at full scale
    GritCurves curves;

    for (auto m : {0.0f, 0.0005f, 0.3f, 1.0f})
        for (auto ceilingDb : {0.0f, -6.0f, -15.5f, -30.0f})
        {
            const auto ceiling = TransferCurves::dbToGain (ceilingDb) * TransferCurves::clipCeilingFactor;
            curves.refresh (m, ceiling);

            for (int i = -400; i <= 400; ++i)
            {
                const auto x = (float)i * 0.005f; // -2 .. 2
                // Below m = 0.001 the pre-shape is the identity, and the 0.0005 case tests that
                // edge. The lift amount is 0.15 * m.
                const auto pre = m > 0.001f ? PlainGritCurves::gritPreShape (x, ceiling, 0.15f * m) : x;
                ASSERT_NEAR (curves.preShape (x), pre, rounding) << x << " m " << m;
                ASSERT_NEAR (curves.asymSaturation (x), PlainGritCurves::gritAsymSaturation (x, m), rounding) << x;
                ASSERT_NEAR (curves.topSaturation (x), PlainGritCurves::gritTopSaturation (x, ceiling, m), rounding)
                    << x;
            }
        }
}

TEST (ClampStage, meterGainFollowsTheSmallestOutputToInputRatio)
{
    struct Case
    {
        float in, out, expected;
    };

    // Each case is compared by magnitude (-2 to 1 gives 0.5). The value only falls: zero input and
    // ratios above the value leave 0.8 in place, and zero output floors at 1e-6.
    const Case cases[]{{1.0f, 0.5f, 0.5f}, {-2.0f, 1.0f, 0.5f},   {1.0f, 0.9f, 0.8f},
                       {0.0f, 0.3f, 0.8f}, {1.0f, 0.0f, 1.0e-6f}, {1.0f, 2.0f, 0.8f}};

    for (const auto& c : cases)
    {
        auto value = 0.8f;
        lowerMeterGain (value, c.in, c.out);
        EXPECT_FLOAT_EQ (value, c.expected) << c.in << " -> " << c.out;
    }
}

// The compressor worked out in dB on every sample, as the reference the shortcuts below and
// above the knee must give bit for bit.
static float plainGritGain (float& env, float& gain, float level, float ceilingDb, float m, float attack, float release)
{
    // The floor keeps the logarithm finite for silent input.
    level = std::max (level, 1.0e-12f);
    // The attack coefficient is used while the level rises above the envelope, and the release
    // coefficient otherwise.
    env = (1.0f - (level > env ? attack : release)) * level + (level > env ? attack : release) * env;
    const auto levelDb = std::max (20.0f * std::log10 (std::max (env, 1.0e-12f)), -100.0f);
    const auto kneeWidth = 4.0f + 2.0f * m;
    // The threshold is ceilingDb - (2 + m), the ratio 2 + 0.35m and the knee 4 + 2m. Clamping to
    // -kneeWidth gives the -4 dB Modern floor checked in the first test.
    const auto reductionDb = juce::jlimit (
        -kneeWidth, 0.0f,
        TransferCurves::kneeGainReductionDb (levelDb, ceilingDb - (2.0f + m), 2.0f + 0.35f * m, kneeWidth));
    // Unity is exact when there is no reduction, because the bit-for-bit test would catch any
    // rounding from dbToGain(0).
    const auto target = reductionDb < 0.0f ? TransferCurves::dbToGain (reductionDb) : 1.0f;
    // A falling gain moves with the attack coefficient, and a rising gain with the release
    // coefficient.
    const auto coef = gain > target ? attack : release;
    gain = (1.0f - coef) * target + coef * gain;
    return juce::jlimit (1.0e-6f, 1.0f, gain);
}

TEST (GritStage, gainFollowsThePlainDecibelFormBitForBitUnderInAndOverTheKnee)
{
    for (const auto m : {0.0f, 0.37f, 1.0f})
        for (const auto ceilingDb : {-0.001f, -15.5f, -30.0f})
        {
            GritStage grit;
            const auto timing = GritStage::timingFor (m, rate);
            // The reference's state runs alongside the stage's internal state, and both start from
            // silence and unity.
            float env = 0.0f, gain = 1.0f;
            juce::Random random (3);

            // Sweeps from 40 dB under the ceiling to 20 dB over it and back, with noise, so the
            // envelope crosses both shortcut edges many times.
            for (int i = 0; i < 96000; ++i)
            {
                // The sweep spans 40 dB under the ceiling to 20 dB over it; random scaling then
                // lowers each level further.
                const auto sweepDb = -40.0f + 60.0f * std::abs (std::sin ((float)i * 1.0e-4f));
                const auto level = TransferCurves::dbToGain (ceilingDb + sweepDb) * random.nextFloat();
                const auto expected = plainGritGain (env, gain, level, ceilingDb, m, timing.attack, timing.release);
                const auto actual = grit.computeGritGainAt (level, ceilingDb, m, timing.attack, timing.release);
                ASSERT_EQ (actual, expected) << "m " << m << ", ceiling " << ceilingDb << " dB, sample " << i;
            }
        }
}

TEST (GritStage, aSteadyChunkGivesTheSamplesAndMetersOfThePerSampleStepBitForBit)
{
    for (const auto m : {0.0f, 1.0f})
        for (const auto channels : {1, 2})
        {
            GritStage grit;
            grit.prepare ({rate, channels, 4800});
            StageTestChunk chunk (channels, 4800, m);
            chunk.fillNoise (1.5f, 4);
            const auto input = chunk.channels;
            const auto on = chunk.ramp (1.0f);
            // This ceiling is 15.5 dB down, scaled like the stage's clip ceiling.
            const auto ceilingValue = TransferCurves::dbToGain (-15.5f) * TransferCurves::clipCeilingFactor;
            const auto ceiling = chunk.ramp (ceilingValue);
            float meter[2]{1.0f, 1.0f};
            grit.process (chunk.view(), on.data(), ceiling.data(), meter);

            // The step written out sample by sample.
            GritStage reference;
            reference.prepare ({rate, channels, 4800});
            GritCurves curves;
            curves.refresh (m, ceilingValue);
            const auto timing = GritStage::timingFor (m, rate);
            float expectedMeter = 1.0f;

            for (size_t i = 0; i < on.size(); ++i)
            {
                float a[2]{};
                for (int c = 0; c < channels; ++c)
                    a[c] = curves.asymSaturation (curves.preShape (input[(size_t)c][i]));

                // The stereo detector takes 15 % of the mid magnitude and 85 % of the larger
                // channel magnitude; mono uses the one channel.
                const auto level = channels > 1 ? 0.15f * std::abs ((a[0] + a[1]) / 2.0f) +
                                                      0.85f * std::max (std::abs (a[0]), std::abs (a[1]))
                                                : std::abs (a[0]);
                const auto g = reference.computeGritGain (level, ceilingValue, m, timing.attack, timing.release);
                // The depth runs from 0.65 at Modern to 0.8 at Vintage, clamped so the gain stays
                // in (0, 1].
                const auto applied = juce::jlimit (1.0e-6f, 1.0f, 1.0f + (0.65f + 0.15f * m) * (g - 1.0f));
                // The meter keeps the smallest gain over the chunk, weighted by the on amount.
                expectedMeter = std::min (expectedMeter, juce::jlimit (1.0e-6f, 1.0f, 1.0f + on[i] * (applied - 1.0f)));

                for (size_t c = 0; c < (size_t)channels; ++c)
                {
                    const auto x = input[c][i];
                    // Each output is the top-saturated, gain-reduced sample, blended with the dry
                    // input by the on amount.
                    ASSERT_EQ (chunk.channels[c][i], x + on[i] * (curves.topSaturation (a[c] * applied) - x))
                        << "mode " << m << ", channel " << c << ", sample " << i;
                }
            }

            EXPECT_EQ (meter[0], expectedMeter);
            EXPECT_EQ (meter[1], expectedMeter);
        }
}
