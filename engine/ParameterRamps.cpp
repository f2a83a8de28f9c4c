#include "engine/QuarnEngine.h"
#include "engine/TransferCurves.h"

// Per-sample ramps: every smoothed control value reaches the chain as one value per sample of
// the current chunk, so the per-sample loops carry no smoother bookkeeping.

namespace
{
template <typename Smoothed>
void fillRamp (Smoothed& smoothed, float* ramp, int count)
{
    if (!smoothed.isSmoothing())
    {
        juce::FloatVectorOperations::fill (ramp, smoothed.getCurrentValue(), count);
        return;
    }

    for (int i = 0; i < count; ++i)
        ramp[i] = smoothed.getNextValue();
}

// A coefficient that stands still costs nothing: the stage reads the single value instead.
void fillCoefficientRamp (juce::SmoothedValue<float>& smoothed, float* ramp, int count, bool& ramping, float& value)
{
    value = smoothed.getCurrentValue();
    ramping = smoothed.isSmoothing();

    if (ramping)
    {
        for (int i = 0; i < count; ++i)
            ramp[i] = smoothed.getNextValue();
    }
    else
    {
        smoothed.skip (count);
    }
}
} // namespace

void QuarnEngine::allocateRamps (int length)
{
    rampLength = std::max (length, 1);

    const auto allocate = [this] (juce::HeapBlock<float>& ramp)
    {
        ramp.free();
        ramp.allocate ((size_t)rampLength, true);
    };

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
    fillRamp (ceilingGainSmooth, rampCeilingGain, count);

    fillCoefficientRamp (releaseCoefSmooth, rampReleaseCoef, count, releaseCoefRamping, releaseCoefValue);

    for (auto& control : switches)
        fillRamp (control.smooth, control.ramp, count);

    fillRamp (declickFadeSmooth, rampDeclickFade, count);
    fillRamp (safeOnSmooth, rampSafeOn, count);

    fillCoefficientRamp (safeCoefSmooth, rampSafeCoef, count, safeCoefRamping, safeCoefValue);

    fillRamp (dualMonoSmooth, rampDualMono, count);
    fillRamp (bypassMixSmooth, rampBypassMix, count);

    for (int i = 0; i < count; ++i)
    {
        rampClipCeiling[i] = rampCeilingGain[i] * TransferCurves::clipCeilingFactor;
        rampLimiterThreshold[i] = rampCeilingGain[i] * TransferCurves::limitThresholdFactor;
    }
}
