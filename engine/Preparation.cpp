#include "engine/QuarnAudioProcessor.h"
#include "engine/TransferCurves.h"
#include "engine/ValueMappings.h"

// Preparation re-derives every smoothed value from the current parameters without a ramp, so
// the first block after it has no glides and no declick fade.

namespace
{
    float switchValue (float value) { return value > 0.5f ? 1.0f : 0.0f; }
}

void QuarnAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    fillInactiveSlotOnFirstPrepare();

    currentSampleRate = std::max ((float) sampleRate, 1.0f);
    tubeStage.prepare (sampleRate);

    const std::pair<juce::SmoothedValue<float>*, double> linearTimes[] {
        { &inGainSmooth, 0.02 },  { &outGainSmooth, 0.02 },  { &ceilingGainSmooth, 0.02 },
        { &warmSmooth, 0.02 },    { &trafoSmooth, 0.02 },    { &tubeSmooth, 0.02 },
        { &claraSmooth, 0.02 },   { &gritSmooth, 0.02 },     { &fxSmooth, 0.02 },
        { &releaseCoefSmooth, 0.02 }, { &dualMonoSmooth, 0.02 }, { &bypassMixSmooth, 0.02 },
        { &hpfOnSmooth, 0.04 },   { &lpfOnSmooth, 0.03 },    { &modeSmooth, 0.03 },
        { &safeOnSmooth, 0.023 }, { &safeCoefSmooth, 0.023 }, { &declickFadeSmooth, 0.015 },
    };

    for (auto& [smoothed, seconds] : linearTimes)
        smoothed->reset (sampleRate, seconds);

    hpfCutoffSmooth.reset (sampleRate, 0.025);
    lpfCutoffSmooth.reset (sampleRate, 0.025);

    using TransferCurves::dbToGain;
    inGainSmooth.setCurrentAndTargetValue (dbToGain (inGainDbValue.read()));
    outGainSmooth.setCurrentAndTargetValue (dbToGain (outGainDbValue.read()));
    ceilingGainSmooth.setCurrentAndTargetValue (dbToGain (clampCeilDbValue.read()));

    inputFilters.sampleRate = currentSampleRate;
    const auto hpf = snapHpfValue (inputHpfValue.read());
    const auto lpf = snapLpfValue (inputLpfValue.read());
    const auto hpfOn = hpf >= 10.0f;
    const auto lpfOn = lpf < 20001.0f;
    hpfCutoffSmooth.setCurrentAndTargetValue (inputFilters.clampHpfCutoff (hpfOn ? hpf : 10.0f));
    lpfCutoffSmooth.setCurrentAndTargetValue (inputFilters.clampLpfCutoff (lpfOn ? lpf : 20000.0f));
    hpfOnSmooth.setCurrentAndTargetValue (hpfOn ? 1.0f : 0.0f);
    lpfOnSmooth.setCurrentAndTargetValue (lpfOn ? 1.0f : 0.0f);

    releaseCoefSmooth.setCurrentAndTargetValue (
        std::exp (-1.0f / (std::max (releaseMsValue.read(), 1.0f) * 0.001f * currentSampleRate)));

    warmSmooth.setCurrentAndTargetValue (switchValue (warmValue.read()));
    trafoSmooth.setCurrentAndTargetValue (switchValue (trafoValue.read()));
    tubeSmooth.setCurrentAndTargetValue (switchValue (tubeValue.read()));
    claraSmooth.setCurrentAndTargetValue (switchValue (claraValue.read()));
    gritSmooth.setCurrentAndTargetValue (switchValue (gritValue.read()));
    fxSmooth.setCurrentAndTargetValue (switchValue (fxValue.read()));
    modeSmooth.setCurrentAndTargetValue (switchValue (modeValue.read()));
    declickFadeSmooth.setCurrentAndTargetValue (1.0f);

    clampStage.reset();
    safetyLimiter.reset();
    gritStage.reset();
    std::fill (std::begin (stageResetPending), std::end (stageResetPending), false);
    silentInputSamples = 0;
    warmTailCleared = false;
    stateReloaded = false;
    std::fill (std::begin (declickHold), std::end (declickHold), 0.0f);
    std::fill (std::begin (lastOutput), std::end (lastOutput), 0.0f);

    // The wander follows a new random target every 0.25 to 0.6 s.
    random.setSeedRandomly();
    wanderCoef = std::pow (0.5f, 1.0f / (3.0f * (float) sampleRate));
    wanderValue = wanderTarget = 0.0f;
    wanderSamplesLeft = juce::roundToInt ((0.25f + 0.35f * random.nextFloat()) * sampleRate);

    rampCapacity = std::max (maximumExpectedSamplesPerBlock, 32768);
    dryBuffer.setSize (2, rampCapacity, false, false, true);
    allocateRamps (rampCapacity);

    const auto numChannels = getTotalNumOutputChannels();
    warmStage.prepare (sampleRate, numChannels);
    inputFilters.prepare (sampleRate, numChannels, hpfCutoffSmooth.getCurrentValue(), lpfCutoffSmooth.getCurrentValue());
    trafoStage.prepare (sampleRate, numChannels, maximumExpectedSamplesPerBlock);
    fxStage.prepare (sampleRate, numChannels);
    claraStage.prepare (sampleRate, numChannels);
    gritStage.reset();

    bypassMixSmooth.setCurrentAndTargetValue (bypassOnValue.read() > 0.5f ? 0.0f : 1.0f);

    const auto limiterMode = (int) safeLimiterModeValue.read();
    lastSafeLimiterMode = limiterMode;
    safeCoefSampleRate = (float) sampleRate;
    safeCoefSmooth.setCurrentAndTargetValue (std::exp (-1.0f / ((float) sampleRate * (limiterMode == 2 ? 0.01f : 0.15f))));
    safeOnSmooth.setCurrentAndTargetValue (limiterMode != 0 ? 1.0f : 0.0f);

    const auto linkMode = (int) clampLinkModeValue.read();
    lastClampLinkMode = linkMode;
    dualMonoSmooth.setCurrentAndTargetValue (linkMode != 0 ? 1.0f : 0.0f);

    clampStage.reset();
    safetyLimiter.reset();
}

void QuarnAudioProcessor::releaseResources() {}

void QuarnAudioProcessor::reset()
{
    resetDspState();
}

void QuarnAudioProcessor::resetDspState()
{
    clampStage.reset();
    safetyLimiter.reset();
    gritStage.reset();
    std::fill (std::begin (declickHold), std::end (declickHold), 0.0f);
    std::fill (std::begin (lastOutput), std::end (lastOutput), 0.0f);

    // The Trafo reset also restarts its LFOs, which the frame does first.
    trafoStage.reset();
    inputFilters.reset();
    warmStage.reset();
    fxStage.reset();
    claraStage.reset();
}
