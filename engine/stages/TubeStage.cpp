/*
 * Shapes each channel in place through the tube voicing chosen once for the chunk. It runs only
 * when the switch ramp rises above 1e-4 somewhere in the chunk.
 */
#include "engine/stages/TubeStage.h"

void TubeStage::process (const StageChunk& chunk, const float* tube) noexcept
{
    if (!rampExceeds (tube, chunk.count, 1.0e-4f))
        return;

    // beginChunk must come first, since shape reads the two windows it sets.
    beginChunk();
    const auto voicing = voicingOf (chunk, 0, chunk.count);

    for (int c = 0; c < chunk.numChannels; ++c)
    {
        if (voicing == Voicing::modern)
            run<Voicing::modern> (chunk.channels[c], tube, chunk.mode, chunk.count);
        else if (voicing == Voicing::vintage)
            run<Voicing::vintage> (chunk.channels[c], tube, chunk.mode, chunk.count);
        else
            run<Voicing::perSample> (chunk.channels[c], tube, chunk.mode, chunk.count);
    }
}
