/*
 * Turns the smoothers into per-sample arrays for one chunk: allocateRamps sizes every array once
 * for the longest chunk, and fillRamps, which needs it first, steps each smoother by the chunk's
 * count and writes its values. Two coefficients are written only while they move, with a flag and
 * a single value for the stages to read otherwise; the clip ceiling and limiter threshold are
 * derived from the ceiling ramp afterwards.
 */
#include "engine/QuarnEngine.h"
#include "engine/TransferCurves.h"

// Per-sample ramps: every smoothed control value reaches the chain as one value per sample of
// the current chunk, so the per-sample loops carry no smoother bookkeeping.

namespace
{
template <typename Smoothed>
void fillRamp (Smoothed& smoothed, Ramp& ramp, int count)
{
    // At rest the smoother's current value stands for the whole chunk; while moving it is stepped
    // once per sample, so it advances by exactly count samples.
    if (!smoothed.isSmoothing())
    {
        ramp.fill (smoothed.getCurrentValue(), count);
        return;
    }

    auto* values = ramp.write();
    for (int i = 0; i < count; ++i)
        values[i] = smoothed.getNextValue();
}

// A coefficient that stands still costs nothing: the stage reads the single value instead.
void fillCoefficientRamp (juce::SmoothedValue<float>& smoothed, Ramp& ramp, int count, bool& ramping, float& value)
{
    value = smoothed.getCurrentValue();
    ramping = smoothed.isSmoothing();

    if (ramping)
    {
        auto* values = ramp.write();
        for (int i = 0; i < count; ++i)
            values[i] = smoothed.getNextValue();
    }
    else
    {
        // The array keeps whatever an earlier chunk wrote, so readers go by ramping and value, as
        // runChain does by passing nullptr for the ramp.
        smoothed.skip (count);
    }
}
} // namespace

void QuarnEngine::allocateRamps (int length)
{
    // At least one sample, so the arrays are never empty and fillRamps can be given a count of 1.
    rampLength = std::max (length, 1);

    const auto allocate = [this] (Ramp& ramp) { ramp.allocate (rampLength); };

    for (auto* ramp : {&rampInGain, &rampOutGain, &rampBypassMix, &rampHpfCutoff, &rampLpfCutoff, &rampHpfOn,
                       &rampLpfOn, &rampCeilingGain, &rampClipCeiling, &rampLimiterThreshold, &rampReleaseCoef,
                       &rampDeclickFade, &rampSafeOn, &rampSafeCoef, &rampDualMono})
        allocate (*ramp);

    for (auto& control : switches)
        allocate (control.ramp);
}

void QuarnEngine::fillRamps (int count)
{
    jassert (count >= 1 && count <= rampLength);

    fillRamp (inGainSmooth, rampInGain, count);
    fillRamp (outGainSmooth, rampOutGain, count);
    fillRamp (hpfCutoffSmooth, rampHpfCutoff, count);
    fillRamp (lpfCutoffSmooth, rampLpfCutoff, count);
    fillRamp (hpfOnSmooth, rampHpfOn, count);
    fillRamp (lpfOnSmooth, rampLpfOn, count);

    // The derived ramps are constant exactly when the ceiling stood still before its fill.
    const auto ceilingStandsStill = !ceilingGainSmooth.isSmoothing();
    fillRamp (ceilingGainSmooth, rampCeilingGain, count);

    fillCoefficientRamp (releaseCoefSmooth, rampReleaseCoef, count, releaseCoefRamping, releaseCoefValue);

    for (auto& control : switches)
        fillRamp (control.smooth, control.ramp, count);

    fillRamp (declickFadeSmooth, rampDeclickFade, count);
    fillRamp (safeOnSmooth, rampSafeOn, count);

    fillCoefficientRamp (safeCoefSmooth, rampSafeCoef, count, safeCoefRamping, safeCoefValue);

    fillRamp (dualMonoSmooth, rampDualMono, count);
    fillRamp (bypassMixSmooth, rampBypassMix, count);

    if (ceilingStandsStill)
    {
        const auto ceiling = ceilingGainSmooth.getCurrentValue();
        rampClipCeiling.fill (ceiling * TransferCurves::clipCeilingFactor, count);
        rampLimiterThreshold.fill (ceiling * TransferCurves::limitThresholdFactor, count);
        return;
    }

    auto* clipCeiling = rampClipCeiling.write();
    auto* limiterThreshold = rampLimiterThreshold.write();

    // Here the ceiling moved, so each sample scales the ramp just filled; this must follow the
    // ceiling's fill.
    for (int i = 0; i < count; ++i)
    {
        clipCeiling[i] = rampCeilingGain[i] * TransferCurves::clipCeilingFactor;
        limiterThreshold[i] = rampCeilingGain[i] * TransferCurves::limitThresholdFactor;
    }
}
