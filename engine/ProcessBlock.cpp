#include "engine/QuarnEngine.h"
#include "engine/NonFiniteGuard.h"
#include "engine/TransferCurves.h"
#include "parameters/ValueMappings.h"

#include <utility>

using Switch = SwitchParameters::Index;

// The block frame: reads the parameters once, sets the smoothing targets, handles link and
// limiter changes, owed stage resets and the Trafo wander, then runs either the fully
// bypassed path or the chain in chunks, and publishes the meter values.

void QuarnEngine::process (juce::AudioBuffer<float>& buffer) noexcept
{
    juce::ScopedNoDenormals noDenormals;

    const auto numSamples = buffer.getNumSamples();
    const auto numChannels = std::min (buffer.getNumChannels(), 2);

    // Nothing to do, or not prepared yet (no ramps to chunk with).
    if (numChannels < 1 || numSamples < 1 || rampLength < 1)
        return;

    // A non-finite input sample would poison every running filter and envelope.
    for (int c = 0; c < numChannels; ++c)
        NonFiniteGuard::replaceWithSilence (buffer.getWritePointer (c), numSamples);

    // After a gap there is nothing heard to fade from.
    const auto resumed = std::exchange (resumingAfterGap, false);
    if (resumed)
        stateReloaded = false;

    startDeclickIfReloaded (numChannels);

    const auto block = readBlockValues();

    bypassMixSmooth.setTargetValue (block.bypass ? 0.0f : 1.0f);
    safeOnSmooth.setTargetValue (block.limiterMode != 0 ? 1.0f : 0.0f);
    dualMonoSmooth.setTargetValue (block.linkMode != 0 ? 1.0f : 0.0f);
    applyLinkChange (block.linkMode);
    retargetSafetyRelease (block.limiterMode);
    setBlockTargets (block);

    const auto inputLevel =
        std::max (buffer.getMagnitude (0, 0, numSamples), buffer.getMagnitude (numChannels > 1 ? 1 : 0, 0, numSamples));
    carryOutOwedResets (inputLevel <= 1.0e-6f || resumed);
    clearRungOutWarmTail (inputLevel <= 1.0e-6f, numSamples);
    advanceWander (numSamples, block.releaseCoef);

    if (resumed)
        settleSmoothing();

    auto crossfade = bypassMixSmooth.isSmoothing() || bypassMixSmooth.getCurrentValue() < 0.9999f ||
                     bypassMixSmooth.getTargetValue() < 0.9999f;

    if (crossfade && (numSamples > rampLength || numSamples > dryBuffer.getNumSamples()))
    {
        bypassMixSmooth.setCurrentAndTargetValue (bypassMixSmooth.getTargetValue());
        crossfade = false;
    }

    const auto fullyBypassed = !bypassMixSmooth.isSmoothing() && bypassMixSmooth.getCurrentValue() <= 1.0e-4f;

    if (fullyBypassed)
        processBypassedBlock (buffer, numChannels);
    else
        processChunks (buffer, numChannels, block, crossfade, inputLevel);
}

BlockValues QuarnEngine::readBlockValues()
{
    using TransferCurves::dbToGain;
    BlockValues block;

    block.inGain = lastInGain (inGainDbValue.read(), dbToGain);
    block.outGain = lastOutGain (outGainDbValue.read(), dbToGain);
    block.ceilingGain = lastCeilingGain (clampCeilDbValue.read(), dbToGain);
    block.releaseCoef =
        lastReleaseCoef (releaseMsValue.read(), [this] (float ms)
                         { return std::exp (-1.0f / (0.001f * std::max (ms, 1.0f) * currentSampleRate)); });

    // A switched-off filter keeps gliding to its last cutoff.
    const auto hpf = snapHpfValue (inputHpfValue.read());
    const auto lpf = snapLpfValue (inputLpfValue.read());
    block.hpfEnabled = hpf >= 10.0f;
    block.lpfEnabled = lpf < 20001.0f;
    block.hpfCutoff = inputFilters.clampHpfCutoff (block.hpfEnabled ? hpf : hpfCutoffSmooth.getTargetValue());
    block.lpfCutoff = inputFilters.clampLpfCutoff (block.lpfEnabled ? lpf : lpfCutoffSmooth.getTargetValue());

    for (size_t i = 0; i < switches.size(); ++i)
        block.switchOn[i] = switches[i].value.read() > 0.5f;

    block.limiterMode = (int)safeLimiterModeValue.read();
    block.linkMode = (int)clampLinkModeValue.read();
    block.clipShape =
        std::max (block.switchOn[Switch::mode] ? 1 : 0, editorExchange.clipShapeOne.load (std::memory_order_relaxed));
    block.filterType = juce::jlimit (0, 1, editorExchange.inputFilterType.load (std::memory_order_relaxed));
    block.bypass = bypassOnValue.read() > 0.5f;

    return block;
}

void QuarnEngine::startDeclickIfReloaded (int numChannels)
{
    if (!stateReloaded.exchange (false))
        return;

    declickHold[0] = lastOutput[0];
    declickHold[1] = numChannels > 1 ? lastOutput[1] : lastOutput[0];
    declickFadeSmooth.setCurrentAndTargetValue (0.0f);
    declickFadeSmooth.setTargetValue (1.0f);
}

void QuarnEngine::applyLinkChange (int linkMode)
{
    if (linkMode == lastClampLinkMode)
        return;

    clampStage.relink (linkMode != 0);
    safetyLimiter.relink (linkMode != 0);
    lastClampLinkMode = linkMode;
}

void QuarnEngine::retargetSafetyRelease (int limiterMode)
{
    if (limiterMode == lastSafeLimiterMode && std::abs (currentSampleRate - safeCoefSampleRate) <= 0.5f)
        return;

    const auto seconds = limiterMode == 2 ? 0.01f : 0.15f;
    safeCoefSmooth.setTargetValue (std::exp (-1.0f / (seconds * currentSampleRate)));
    lastSafeLimiterMode = limiterMode;
    safeCoefSampleRate = currentSampleRate;
}

void QuarnEngine::setBlockTargets (const BlockValues& block)
{
    for (size_t i = 0; i < switches.size(); ++i)
    {
        auto& control = switches[i];
        const auto on = block.switchOn[i];

        if (SwitchParameters::rows[i].resetsWhenSwitchedOn && on && !control.wasOn)
            control.resetPending = true;

        control.wasOn = on;
        control.smooth.setTargetValue (on ? 1.0f : 0.0f);
    }

    inGainSmooth.setTargetValue (block.inGain);
    outGainSmooth.setTargetValue (block.outGain);
    ceilingGainSmooth.setTargetValue (block.ceilingGain);

    if (block.hpfEnabled)
        hpfCutoffSmooth.setTargetValue (block.hpfCutoff);

    if (block.lpfEnabled)
        lpfCutoffSmooth.setTargetValue (block.lpfCutoff);

    hpfOnSmooth.setTargetValue (block.filterType == 0 && block.hpfEnabled ? 1.0f : 0.0f);
    lpfOnSmooth.setTargetValue (block.filterType == 0 && block.lpfEnabled ? 1.0f : 0.0f);
}

// A stage switched on starts from cleared state, but only once its fade-out has ended or the
// input is silent, so clearing it cannot click.
void QuarnEngine::carryOutOwedResets (bool silent)
{
    for (size_t i = 0; i < switches.size(); ++i)
    {
        auto& control = switches[i];

        if (!control.resetPending || (control.smooth.getCurrentValue() > 0.001f && !silent))
            continue;

        control.resetPending = false;
        resetSwitchedStage ((int)i);
    }
}

void QuarnEngine::resetSwitchedStage (int index)
{
    switch (index)
    {
    case Switch::warm:
        warmStage.reset();
        break;
    case Switch::clara:
        claraStage.reset();
        break;
    case Switch::grit:
        gritStage.reset();
        break;
    case Switch::fx:
        fxStage.reset();
        break;
    default:
        break;
    }
}

// In single precision the Warm filters (the 45 Hz high-pass above all) can lock into a tiny
// self-sustaining oscillation of about 2e-6 instead of decaying, so a setting with Warm on would
// hum forever after the music stops. Half a second of silent input is over 30 times their
// longest ringing time: what their state holds by then is only that oscillation, and clearing
// it leaves the output at exact silence.
void QuarnEngine::clearRungOutWarmTail (bool silent, int numSamples)
{
    if (!silent)
    {
        silentInputSamples = 0;
        warmTailCleared = false;
        return;
    }

    const auto ringOutSamples = std::max (1, juce::roundToInt (0.5f * currentSampleRate));

    if (silentInputSamples >= ringOutSamples && !warmTailCleared)
    {
        warmStage.reset();
        warmTailCleared = true;
    }

    silentInputSamples = std::min (silentInputSamples + numSamples, ringOutSamples);
}

// The Trafo LFO rates drift by up to 0.4 % towards a new random target every 0.25 to 0.6 s,
// one smoothing step per block.
void QuarnEngine::advanceWander (int numSamples, float releaseCoef)
{
    wanderSamplesLeft -= numSamples;

    if (wanderSamplesLeft < 1)
    {
        wanderTarget = (2.0f * random.nextFloat() - 1.0f) * 0.004f;
        wanderSamplesLeft = juce::roundToInt ((0.25f + 0.35f * random.nextFloat()) * currentSampleRate);
    }

    wanderValue = (1.0f - wanderCoef) * wanderTarget + wanderCoef * wanderValue;
    trafoStage.setLfoRates (wanderValue);

    releaseCoefSmooth.setTargetValue (releaseCoef);
}

void QuarnEngine::resetEnvelopes()
{
    clampStage.reset();
    safetyLimiter.reset();
    gritStage.reset();
}

void QuarnEngine::publishMeters (const float* peaks, float totalGainLeft, float totalGainRight)
{
    auto& gainReductionDb = editorExchange.gainReductionDb;
    auto& outputPeakDb = editorExchange.outputPeakDb;
    // No reduction, the usual case, is 0 dB without a logarithm.
    const auto reductionDb = [] (float gain)
    { return gain < 1.0f ? std::max (20.0f * std::log10 (gain), -120.0f) : 0.0f; };
    gainReductionDb[0].store (reductionDb (totalGainLeft), std::memory_order_relaxed);
    gainReductionDb[1].store (reductionDb (totalGainRight), std::memory_order_relaxed);
    outputPeakDb[0].exchange (juce::Decibels::gainToDecibels (peaks[0], -100.0f));
    outputPeakDb[1].exchange (juce::Decibels::gainToDecibels (peaks[1], -100.0f));
}

void QuarnEngine::rememberLastOutput (const juce::AudioBuffer<float>& buffer, int numChannels)
{
    const auto last = buffer.getNumSamples() - 1;
    lastOutput[0] = buffer.getSample (0, last);
    lastOutput[1] = buffer.getSample (numChannels > 1 ? 1 : 0, last);
}

//==============================================================================
void QuarnEngine::processBypassedBlock (juce::AudioBuffer<float>& buffer, int numChannels)
{
    const auto numSamples = buffer.getNumSamples();

    for (int start = 0; start < numSamples;)
    {
        const auto count = std::min (rampLength, numSamples - start);
        fillRamps (count);
        runInputFiltersWhileBypassed (buffer, start, count, numChannels);
        start += count;
    }

    resetEnvelopes();
    rememberLastOutput (buffer, numChannels);

    const float peaks[2]{buffer.getMagnitude (0, 0, numSamples),
                         buffer.getMagnitude (numChannels > 1 ? 1 : 0, 0, numSamples)};
    publishMeters (peaks, 1.0f, 1.0f);
}

// Keeps the input filters running while bypassed, so they hold a running state when the
// plug-in comes back. The buffer is not changed.
void QuarnEngine::runInputFiltersWhileBypassed (juce::AudioBuffer<float>& buffer, int startSample, int numSamples,
                                                int numChannels)
{
    if (editorExchange.inputFilterType.load (std::memory_order_relaxed) >= 1)
        return;

    const auto last = numSamples - 1;
    const auto moving = std::abs (rampHpfCutoff[last] - rampHpfCutoff[0]) > 1.0e-5f ||
                        std::abs (rampLpfCutoff[last] - rampLpfCutoff[0]) > 1.0e-5f;

    if (!moving)
        inputFilters.setInputFilterCutoffs (rampHpfCutoff[0], rampLpfCutoff[0], numChannels);

    const float* input[2]{buffer.getReadPointer (0, startSample),
                          buffer.getReadPointer (numChannels > 1 ? 1 : 0, startSample)};

    inputFilters.runWithoutOutput (input, numChannels, numSamples, rampInGain, inputFilterInputs (moving));
}
