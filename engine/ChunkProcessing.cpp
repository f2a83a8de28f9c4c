#include "engine/QuarnEngine.h"
#include "engine/NonFiniteGuard.h"

// The main path of a block: the chain runs in chunks of at most rampLength samples, each with
// freshly filled ramps, followed by the bypass crossfade, the declick fade and the meters.

using Switch = SwitchParameters::Index;

namespace
{
// A ramp moves in a chunk when its first and last values differ by more than the tolerance.
bool isMoving (const float* ramp, int count, float tolerance)
{
    return count >= 2 && std::abs (ramp[count - 1] - ramp[0]) > tolerance;
}
} // namespace

void QuarnEngine::processChunks (juce::AudioBuffer<float>& buffer, int numChannels, const BlockValues& block,
                                 bool crossfade, float inputLevel)
{
    const auto numSamples = buffer.getNumSamples();
    BlockMeters meters;

    for (int start = 0; start < numSamples;)
    {
        const auto count = std::min (rampLength, numSamples - start);

        if (crossfade)
            for (int c = 0; c < numChannels; ++c)
                dryBuffer.copyFrom (c, 0, buffer, c, start, count);

        fillRamps (count);
        const auto chunk = computeChunkValues (count, block);

        if (chunk.inputFiltersOn && !chunk.hpfMoving && !chunk.lpfMoving)
            inputFilters.setInputFilterCutoffs (rampHpfCutoff[0], rampLpfCutoff[0], numChannels);

        // A chunk that is the whole block has the block's input level, measured already.
        if (count == numSamples)
            meters.inputActive = inputLevel > 1.0e-6f;

        for (int c = 0; c < numChannels && !meters.inputActive && count < numSamples; ++c)
            meters.inputActive = buffer.getMagnitude (c, start, count) > 1.0e-6f;

        float* channels[2]{buffer.getWritePointer (0, start), buffer.getWritePointer (numChannels - 1, start)};

        if (numChannels > 1)
            runChain<2> (channels, count, block, chunk, meters);
        else
            runChain<1> (channels, count, block, chunk, meters);

        // Without any input the envelopes start from rest again.
        if (!meters.inputActive)
            resetEnvelopes();

        finishChunk (buffer, start, count, numChannels, crossfade, meters);

        if (numChannels == 1)
        {
            meters.safetyGain[1] = meters.safetyGain[0];
            meters.gritGain[1] = meters.gritGain[0];
            meters.clampGain[1] = meters.clampGain[0];
        }

        start += count;
    }

    float totalGain[2];

    for (int c = 0; c < 2; ++c)
    {
        const auto stageGain = [] (float g) { return juce::jlimit (1.0e-6f, 1.0f, g); };
        totalGain[c] = juce::jlimit (1.0e-6f, 1.0f,
                                     stageGain (meters.safetyGain[c]) * stageGain (meters.gritGain[c]) *
                                         stageGain (meters.clampGain[c]));
    }

    if (numChannels == 1)
        meters.peak[1] = meters.peak[0];

    rememberLastOutput (buffer, numChannels);
    publishMeters (meters.peak, totalGain[0], totalGain[1]);
}

ChunkValues QuarnEngine::computeChunkValues (int count, const BlockValues& block) const
{
    ChunkValues chunk;

    const auto& mode = switches[Switch::mode];
    chunk.modeMoving = mode.smooth.isSmoothing() || isMoving (mode.ramp, count, 1.0e-6f);
    chunk.safetyLimiterActive = isMoving (rampSafeOn, count, 1.0e-6f) || rampSafeOn[0] > 1.0e-4f;

    chunk.inputFiltersOn = block.filterType == 0;
    chunk.hpfMoving = hpfCutoffSmooth.isSmoothing() || isMoving (rampHpfCutoff, count, 1.0e-5f);
    chunk.lpfMoving = lpfCutoffSmooth.isSmoothing() || isMoving (rampLpfCutoff, count, 1.0e-5f);

    return chunk;
}

InputFilterStage::Inputs QuarnEngine::inputFilterInputs (bool cutoffsMoving) const
{
    InputFilterStage::Inputs in;
    in.hpfCutoff = rampHpfCutoff;
    in.lpfCutoff = rampLpfCutoff;
    in.hpfOn = rampHpfOn;
    in.lpfOn = rampLpfOn;
    in.cutoffsMoving = cutoffsMoving;
    return in;
}

// The chain for one chunk. The input gain and filters run per sample; every later stage is
// causal and keeps its own state, so running each over the whole chunk in turn gives exactly the
// samples of the per-sample order, with tighter loops and per-chunk guards. A chunk in which no
// character stage runs takes every stage sample by sample in one loop instead, so that the
// filters', the clamp's and the limiter's recursions overlap rather than follow one another.
template <int numChannels>
void QuarnEngine::runChain (float* const* channels, int count, const BlockValues& block, const ChunkValues& chunk,
                            BlockMeters& meters)
{
    const auto ramp = [this] (Switch index) -> const float* { return switches[index].ramp; };
    const StageChunk stages{channels, numChannels, count, ramp (Switch::mode), chunk.modeMoving};
    const auto filterInputs = inputFilterInputs (chunk.hpfMoving || chunk.lpfMoving);

    const auto link = StereoLink::forChunk (rampDualMono, count);
    ClampStage::Inputs clamp;
    clamp.threshold = rampLimiterThreshold;
    clamp.clipCeiling = rampClipCeiling;
    clamp.releaseRamp = releaseCoefRamping ? rampReleaseCoef.get() : nullptr;
    clamp.releaseValue = releaseCoefValue;
    clamp.grit = ramp (Switch::grit);
    clamp.link = link;
    clamp.clipShape = block.clipShape;

    SafetyLimiter::Inputs safety;
    safety.safeOn = rampSafeOn;
    safety.releaseRamp = safeCoefRamping ? rampSafeCoef.get() : nullptr;
    safety.releaseValue = safeCoefValue;
    safety.link = link;

    const auto trafoRuns =
        trafoStage.beginChunk (ramp (Switch::trafo), count, switches[Switch::trafo].smooth.isSmoothing());
    auto characterRuns = trafoRuns;

    for (auto stage : {Switch::warm, Switch::clara, Switch::tube, Switch::grit, Switch::fx})
        characterRuns = characterRuns || rampExceeds (ramp (stage), count, 1.0e-4f);

    if (!characterRuns)
    {
        const auto* outGain = rampOutGain.get();
        const auto safetyActive = chunk.safetyLimiterActive;

        inputFilters.processThen<numChannels> (
            stages, rampInGain, chunk.inputFiltersOn, filterInputs,
            [&] (float* x, int i) noexcept
            {
                clampStage.processSample<numChannels> (x, i, clamp, meters.clampGain);

                for (int c = 0; c < numChannels; ++c)
                    x[c] *= outGain[i];

                if (safetyActive)
                    safetyLimiter.processSample<numChannels> (x, i, safety, meters.safetyGain);
            });
        return;
    }

    // 1. Input gain, 2. input high-pass, then low-pass.
    inputFilters.process<numChannels> (stages, rampInGain, chunk.inputFiltersOn, filterInputs);

    // 3. Warm, Clara, Trafo, Tube.
    warmStage.process (stages, ramp (Switch::warm));
    claraStage.process (stages, ramp (Switch::clara));

    if (trafoRuns)
        trafoStage.process (stages, ramp (Switch::trafo));

    tubeStage.process (stages, ramp (Switch::tube));

    // 4. Grit: lowers meters.gritGain.
    gritStage.process (stages, ramp (Switch::grit), rampClipCeiling, meters.gritGain);

    // 5. Clamp, limiter then clipper: lowers meters.clampGain.
    clampStage.process (stages, clamp, meters.clampGain);

    // 6. FX.
    fxStage.process (stages, ramp (Switch::fx));

    // 7. Output gain.
    for (int c = 0; c < numChannels; ++c)
        juce::FloatVectorOperations::multiply (channels[c], rampOutGain, count);

    // 8. Safety limiter: lowers meters.safetyGain.
    if (chunk.safetyLimiterActive)
        safetyLimiter.process (stages, safety, meters.safetyGain);
}

template void QuarnEngine::runChain<1> (float* const*, int, const BlockValues&, const ChunkValues&, BlockMeters&);
template void QuarnEngine::runChain<2> (float* const*, int, const BlockValues&, const ChunkValues&, BlockMeters&);

void QuarnEngine::finishChunk (juce::AudioBuffer<float>& buffer, int startSample, int count, int numChannels,
                               bool crossfade, BlockMeters& meters)
{
    const auto declick = isMoving (rampDeclickFade, count, 1.0e-6f) || rampDeclickFade[0] < 0.9999f;
    auto nonFinite = false;

    for (int c = 0; c < numChannels; ++c)
    {
        auto* out = buffer.getWritePointer (c, startSample);

        if (crossfade)
        {
            const auto* dry = dryBuffer.getReadPointer (c);

            for (int i = 0; i < count; ++i)
                out[i] = dry[i] + rampBypassMix[i] * (out[i] - dry[i]);
        }

        if (declick)
        {
            const auto hold = declickHold[c];

            for (int i = 0; i < count; ++i)
                out[i] = hold + rampDeclickFade[i] * (out[i] - hold);
        }

        // The output is never allowed to carry a non-finite sample out of the plug-in.
        nonFinite = NonFiniteGuard::replaceWithSilence (out, count) || nonFinite;

        meters.peak[c] = std::max (meters.peak[c], buffer.getMagnitude (c, startSample, count));
    }

    // A state that overflowed cannot recover by itself: start the chain afresh.
    if (nonFinite)
    {
        const float hold[2]{declickHold[0], declickHold[1]};
        reset();
        std::copy (hold, hold + 2, declickHold);
    }
}
