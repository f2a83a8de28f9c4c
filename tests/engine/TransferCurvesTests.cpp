/*
 * Pins the shared shaping maths: gain factors just under full scale, rationalTanh's odd, monotonic
 * saturation, softClip's knee and ceiling, how clipToCeiling maps a shape number to a hard or soft
 * clip, the soft-knee gain reduction, dB conversions with a −100 dB floor, the smoothstep windows,
 * and GritCurves keeping zero and small levels in place while bending near the ceiling.
 */
#include "engine/TransferCurves.h"
#include "engine/stages/GritCurves.h"

#include <gtest/gtest.h>

using namespace TransferCurves;

namespace
{
// Tolerance for values with closed-form answers.
constexpr float exact = 1.0e-6f;
}

TEST (TransferCurves, loadTimeGainFactorsSitJustUnderFullScale)
{
    const std::tuple<const char*, float, float> cases[]{
        {"clipCeilingFactor", clipCeilingFactor, 0.999885f},
        {"limitThresholdFactor", limitThresholdFactor, 0.994260f},
        {"safeLimitThreshold", safeLimitThreshold, 0.998849f},
        {"safeLimitCeiling", safeLimitCeiling, 0.999655f},
    };

    // Each factor is checked to six decimals and must also stay strictly under 1.0.
    for (const auto& [name, value, expected] : cases)
    {
        EXPECT_NEAR (value, expected, 1.0e-6f) << name;
        EXPECT_LT (value, 1.0f) << name;
    }
}

TEST (TransferCurves, rationalTanhSaturatesAtThreeAndIsOdd)
{
    // Saturation is exact: from |x| = 3 on the output is ±1, not merely close.
    const std::pair<float, float> cases[]{{3.0f, 1.0f}, {100.0f, 1.0f}, {-5.0f, -1.0f}, {0.0f, 0.0f}};
    for (const auto& [x, y] : cases)
        EXPECT_FLOAT_EQ (rationalTanh (x), y) << x;

    // The 0.01 steps cross x = 3, so symmetry and non-decreasing output hold through the point
    // where the curve flattens.
    for (float x = 0.0f; x < 4.0f; x += 0.01f)
    {
        EXPECT_FLOAT_EQ (rationalTanh (-x), -rationalTanh (x));
        EXPECT_LE (rationalTanh (x), rationalTanh (x + 0.01f));
    }

    EXPECT_NEAR (rationalTanh (1.0e-3f) / 1.0e-3f, 1.0f, 1.0e-5f);
    // An infinite input still gives exactly 1.
    EXPECT_EQ (rationalTanh (std::numeric_limits<float>::infinity()), 1.0f);
}

TEST (TransferCurves, softClipIsLinearBelowTheKneeAndNeverPassesTheCeiling)
{
    // With ceiling 1 and knee 0.08 the bend starts at 1 − 0.08 = 0.92, so 0.5 and 0.92 pass
    // unchanged; a ceiling of 0 leaves the input alone.
    EXPECT_EQ (softClip (0.5f, 1.0f, 0.08f), 0.5f);
    EXPECT_EQ (softClip (0.92f, 1.0f, 0.08f), 0.92f);
    EXPECT_EQ (softClip (0.3f, 0.0f, 0.08f), 0.3f);

    const auto high = softClip (10.0f, 1.0f, 0.18f);
    EXPECT_LE (high, 1.0f);
    EXPECT_GT (high, 0.999f);

    const auto low = softClip (-10.0f, 1.0f, 0.08f);
    EXPECT_GE (low, -1.0f);
    EXPECT_LT (low, -0.999f);

    // Continuous with slope 1 where the bend starts.
    const auto start = 0.92f;
    EXPECT_NEAR (softClip (start + 1.0e-4f, 1.0f, 0.08f) - start, 1.0e-4f, 1.0e-6f);
}

TEST (TransferCurves, clipToCeilingPicksHardOrSoftByShape)
{
    // Shape 0 and negative shapes clip hard; 1 and 2 are soft with knees 0.08 and 0.18, and shapes
    // above 2 act as 2.
    EXPECT_EQ (clipToCeiling (1.5f, 1.0f, 0), 1.0f);
    EXPECT_EQ (clipToCeiling (-1.5f, 1.0f, -3), -1.0f);

    for (float x : {-2.0f, -0.95f, 0.0f, 0.85f, 0.97f, 3.0f})
    {
        EXPECT_EQ (clipToCeiling (x, 0.8f, 7), clipToCeiling (x, 0.8f, 2)) << x;
        EXPECT_EQ (clipToCeiling (x, 0.8f, 1), softClip (x, 0.8f, 0.08f)) << x;
        EXPECT_EQ (clipToCeiling (x, 0.8f, 2), softClip (x, 0.8f, 0.18f)) << x;
    }
}

TEST (TransferCurves, kneeGainReductionFollowsTheSoftKnee)
{
    // Threshold −20, ratio 2, knee 4 dB: below −22 nothing is taken; at the threshold 0.25 dB; 6
    // dB over, above the knee, half is taken, 3 dB.
    const std::pair<float, float> cases[]{{-10.0f, 0.0f}, {-2.0f, 0.0f}, {0.0f, -0.25f}, {2.0f, -1.0f}, {6.0f, -3.0f}};
    for (const auto& [v, expected] : cases)
        EXPECT_NEAR (kneeGainReductionDb (-20.0f + v, -20.0f, 2.0f, 4.0f), expected, exact) << v;
}

TEST (TransferCurves, decibelConversionsHaveTheirFloors)
{
    // At or below −100 dB the gain is exactly 0, and zero or negative gain reads as −100 dB.
    EXPECT_EQ (dbToGain (-100.0f), 0.0f);
    EXPECT_EQ (dbToGain (-120.0f), 0.0f);
    EXPECT_EQ (dbToGain (0.0f), 1.0f);
    EXPECT_NEAR (dbToGain (-6.0f), 0.501187f, exact);
    EXPECT_EQ (gainToDb (0.0f), -100.0f);
    EXPECT_EQ (gainToDb (-1.0f), -100.0f);
    EXPECT_EQ (gainToDb (1.0f), 0.0f);
    EXPECT_NEAR (gainToDb (0.5f), -6.0206f, 1.0e-4f);
}

TEST (TransferCurves, smoothstepsRunFromZeroToOne)
{
    // −15 is midway between −20 and −10, giving 0.5.
    EXPECT_EQ (tubeWindow (-20.0f, -20.0f, -10.0f, 0.1f), 0.0f);
    EXPECT_FLOAT_EQ (tubeWindow (-15.0f, -20.0f, -10.0f, 0.1f), 0.5f);
    EXPECT_EQ (tubeWindow (-10.0f, -20.0f, -10.0f, 0.1f), 1.0f);

    EXPECT_EQ (clampedSmoothstep (-1.0f), 0.0f);
    EXPECT_FLOAT_EQ (clampedSmoothstep (0.5f), 0.5f);
    EXPECT_EQ (clampedSmoothstep (2.0f), 1.0f);

    EXPECT_FLOAT_EQ (smoothstepBetween (3.0f, 2.0f, 4.0f), 0.5f);
    // With equal edges a level above them gives 1.
    EXPECT_EQ (smoothstepBetween (5.0f, 2.0f, 2.0f), 1.0f);
}

TEST (TransferCurves, gritShapesKeepZeroAndTheCeiling)
{
    GritCurves modern, vintage, preShaped;
    // Mode 0 and 1 select the Modern and Vintage voices; preShaped uses a second argument of 0.7.
    modern.refresh (0.0f, 1.0f);
    vintage.refresh (1.0f, 1.0f);
    preShaped.refresh (1.0f, 0.7f);

    EXPECT_EQ (modern.preShape (0.37f), 0.37f) << "no lift in the Modern voice";
    EXPECT_EQ (preShaped.preShape (0.0f), 0.0f);
    // The pre-shape keeps both 0 and 0.7 fixed.
    EXPECT_FLOAT_EQ (preShaped.preShape (0.7f), 0.7f);

    for (const auto* curves : {&modern, &vintage})
    {
        EXPECT_NEAR (curves->asymSaturation (0.0f), 0.0f, exact);
        EXPECT_EQ (curves->topSaturation (0.1f), 0.1f); // far under the ceiling
        EXPECT_LT (std::abs (curves->topSaturation (1.1f)), 1.1f);
    }

    // The bias makes the half-waves differ.
    EXPECT_NE (modern.asymSaturation (0.5f), -modern.asymSaturation (-0.5f));
}
