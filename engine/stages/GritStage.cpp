/*
 * Chooses per chunk between skipping the stage, the sub-block path for one or two channels, and
 * the per-sample path used when the amount, mode or ceiling moves.
 */
#include "engine/stages/GritStage.h"

void GritStage::process (const StageChunk& chunk, const float* grit, const float* clipCeiling,
                         float* meterGain) noexcept
{
    // The ramp glides toward one target, so both ends at or below 1e-4 mean every sample would be
    // skipped anyway.
    if (!rampExceeds (grit, chunk.count, 1.0e-4f))
        return;

    const auto last = chunk.count - 1;
    // One timing serves the whole chunk: for mode ends 0 and 1 the average is 0.5, giving a 3 ms
    // attack and a 180 ms release.
    const auto modeAverage = chunk.count == 1 ? chunk.mode[0] : 0.5f * (chunk.mode[0] + chunk.mode[last]);
    const auto timing = timingFor (modeAverage, sampleRate);

    // The sub-block path skips no samples and reads a single mode and ceiling, so it needs the
    // stage fully in and both ramps flat.
    if (rampStaysAbove (grit, chunk.count) && isSteady (chunk.mode, chunk.count) && isSteady (clipCeiling, chunk.count))
    {
        if (chunk.numChannels > 1)
            processSteady<2> (chunk, grit, clipCeiling[0], timing, meterGain);
        else
            processSteady<1> (chunk, grit, clipCeiling[0], timing, meterGain);
        return;
    }

    processPerSample (chunk, grit, clipCeiling, timing, meterGain);
}
