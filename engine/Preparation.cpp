/*
 * Brings the engine to a new sample rate and block size: prepare sets each smoother's ramp time
 * and starts it, without a ramp, at what the parameters now give, sizes the dry buffer and ramps,
 * and prepares every stage. settleSmoothing moves each smoother straight to its target, and reset
 * clears the stages' states and the declick and last-output holds while leaving the smoothers
 * alone.
 */
#include "engine/QuarnEngine.h"
#include "engine/TransferCurves.h"
#include "parameters/ValueMappings.h"

namespace
{
float switchValue (float value)
{
    // A switch counts as on above 0.5, so its smoother starts at exactly 0 or 1.
    return value > 0.5f ? 1.0f : 0.0f;
}
} // namespace

void QuarnEngine::prepare (double sampleRate, int maximumExpectedSamplesPerBlock, int numChannels)
{
    currentSampleRate = std::max ((float)sampleRate, 1.0f);
    lastReleaseCoef.reset();
    const StageSetup spec{sampleRate, numChannels, maximumExpectedSamplesPerBlock};

    // Ramp times in seconds; 0.02 s at 48 kHz is 960 samples.
    const std::pair<SmoothedLinear*, double> linearTimes[]{
        {&inGainSmooth, 0.02},   {&outGainSmooth, 0.02},   {&ceilingGainSmooth, 0.02},  {&releaseCoefSmooth, 0.02},
        {&dualMonoSmooth, 0.02}, {&bypassMixSmooth, 0.02}, {&hpfOnSmooth, 0.04},        {&lpfOnSmooth, 0.03},
        {&safeOnSmooth, 0.023},  {&safeCoefSmooth, 0.023}, {&declickFadeSmooth, 0.015},
    };

    for (auto& [smoothed, seconds] : linearTimes)
        smoothed->reset (sampleRate, seconds);

    hpfCutoffSmooth.reset (sampleRate, 0.025);
    lpfCutoffSmooth.reset (sampleRate, 0.025);

    using TransferCurves::dbToGain;
    inGainSmooth.setCurrentAndTargetValue (dbToGain (inGainDbValue.read()));
    outGainSmooth.setCurrentAndTargetValue (dbToGain (outGainDbValue.read()));
    ceilingGainSmooth.setCurrentAndTargetValue (dbToGain (clampCeilDbValue.read()));

    // The cutoffs are limited by the prepared filters' sample rate.
    inputFilters.prepare (spec);
    const auto hpf = snapHpfValue (inputHpfValue.read());
    const auto lpf = snapLpfValue (inputLpfValue.read());
    // A filter counts as off at an HPF below 10 Hz or an LPF of 20001 Hz or more; its cutoff then
    // rests at 10 or 20000 Hz.
    const auto hpfOn = hpf >= 10.0f;
    const auto lpfOn = lpf < 20001.0f;
    hpfCutoffSmooth.setCurrentAndTargetValue (inputFilters.clampHpfCutoff (hpfOn ? hpf : 10.0f));
    lpfCutoffSmooth.setCurrentAndTargetValue (inputFilters.clampLpfCutoff (lpfOn ? lpf : 20000.0f));
    hpfOnSmooth.setCurrentAndTargetValue (hpfOn ? 1.0f : 0.0f);
    lpfOnSmooth.setCurrentAndTargetValue (lpfOn ? 1.0f : 0.0f);
    inputFilters.setInputFilterCutoffs (hpfCutoffSmooth.getCurrentValue(), lpfCutoffSmooth.getCurrentValue(), 2);

    // Per-sample decay for the release time, at least 1 ms: 100 ms at 48 kHz is 4800 samples, so
    // exp (-1/4800), about 0.99979.
    releaseCoefSmooth.setCurrentAndTargetValue (
        std::exp (-1.0f / (std::max (releaseMsValue.read(), 1.0f) * 0.001f * currentSampleRate)));

    for (size_t i = 0; i < switches.size(); ++i)
    {
        auto& control = switches[i];
        control.smooth.reset (sampleRate, SwitchParameters::rows[i].rampSeconds);
        control.smooth.setCurrentAndTargetValue (switchValue (control.value.read()));
        control.resetPending = false;
    }

    declickFadeSmooth.setCurrentAndTargetValue (1.0f);
    silentInputSamples = 0;
    warmTailCleared = false;
    stateReloaded = false;
    std::fill (std::begin (declickHold), std::end (declickHold), 0.0f);
    std::fill (std::begin (lastOutput), std::end (lastOutput), 0.0f);

    // The wander follows a new random target every 0.25 to 0.6 s.
    if (wanderSeed)
        random.setSeed (*wanderSeed);
    else
        random.setSeedRandomly();
    // The per-sample factor that halves a value over 3 s of samples.
    wanderCoef = std::pow (0.5f, 1.0f / (3.0f * (float)sampleRate));
    wanderValue = wanderTarget = 0.0f;
    // At 48 kHz the first target comes after 12000 to 28800 samples.
    wanderSamplesLeft = juce::roundToInt ((0.25f + 0.35f * random.nextFloat()) * sampleRate);

    // At least 32768 samples, and the ramps take this length, so any block up to that length runs
    // as a single chunk.
    dryBuffer.setSize (2, std::max (maximumExpectedSamplesPerBlock, 32768), false, false, true);
    allocateRamps (dryBuffer.getNumSamples());

    warmStage.prepare (spec);
    claraStage.prepare (spec);
    trafoStage.prepare (spec);
    tubeStage.prepare (spec);
    gritStage.prepare (spec);
    clampStage.prepare (spec);
    fxStage.prepare (spec);
    safetyLimiter.prepare (spec);

    // Bypass on gives a mix of 0, which finishChunk's crossfade turns into the dry signal alone.
    bypassMixSmooth.setCurrentAndTargetValue (bypassOnValue.read() > 0.5f ? 0.0f : 1.0f);

    const auto limiterMode = (int)safeLimiterModeValue.read();
    lastSafeLimiterMode = limiterMode;
    safeCoefSampleRate = (float)sampleRate;
    // Safety release of 10 ms in mode 2 (Aggro) and 150 ms otherwise; the limiter is on in any
    // mode but 0.
    safeCoefSmooth.setCurrentAndTargetValue (
        std::exp (-1.0f / ((float)sampleRate * (limiterMode == 2 ? 0.01f : 0.15f))));
    safeOnSmooth.setCurrentAndTargetValue (limiterMode != 0 ? 1.0f : 0.0f);

    const auto linkMode = (int)clampLinkModeValue.read();
    lastClampLinkMode = linkMode;
    dualMonoSmooth.setCurrentAndTargetValue (linkMode != 0 ? 1.0f : 0.0f);
}

// Every smoothed value at its target, as prepare leaves them.
void QuarnEngine::settleSmoothing()
{
    const auto settle = [] (auto& smoothed) { smoothed.setCurrentAndTargetValue (smoothed.getTargetValue()); };

    for (auto* smoothed :
         {&inGainSmooth, &outGainSmooth, &hpfOnSmooth, &lpfOnSmooth, &ceilingGainSmooth, &releaseCoefSmooth,
          &safeOnSmooth, &dualMonoSmooth, &safeCoefSmooth, &bypassMixSmooth, &declickFadeSmooth})
        settle (*smoothed);

    settle (hpfCutoffSmooth);
    settle (lpfCutoffSmooth);

    for (auto& control : switches)
        settle (control.smooth);
}

void QuarnEngine::reset()
{
    // Smoothers keep their values; finishChunk relies on this when it restarts the chain after a
    // non-finite sample and puts the declick holds back.
    clampStage.reset();
    safetyLimiter.reset();
    gritStage.reset();
    std::fill (std::begin (declickHold), std::end (declickHold), 0.0f);
    std::fill (std::begin (lastOutput), std::end (lastOutput), 0.0f);

    trafoStage.reset();
    inputFilters.reset();
    warmStage.reset();
    fxStage.reset();
    claraStage.reset();
    tubeStage.reset();
}
