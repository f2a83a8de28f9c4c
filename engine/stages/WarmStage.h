#pragma once

#include "engine/stages/RawBiquad.h"
#include "engine/stages/StageChunk.h"
#include "engine/stages/StageSetup.h"

#include <juce_audio_basics/juce_audio_basics.h>

// Warm: a rumble high-pass (Modern voice) or a low shelf, broad bell and gentle top roll-off
// (Vintage voice), blended by the mode, per channel.
struct WarmStage
{
    // Designs both channels' filters, whatever the bus, so a channel never runs on a stale design.
    void prepare (const StageSetup& spec);
    void reset();

    // warm is the stage's switch ramp; a sample whose amount is at or below 1e-4 passes unchanged
    // and does not advance the filters.
    void process (const StageChunk& chunk, const float* warm) noexcept
    {
        if (!rampExceeds (warm, chunk.count, 1.0e-4f))
            return;

        for (int c = 0; c < chunk.numChannels; ++c)
        {
            auto* x = chunk.channels[c];
            auto shelf = warmShelf[c], bell = warmBell[c], lowPass = warmLowPass[c], highPass = warmHighPass[c];

            for (int i = 0; i < chunk.count; ++i)
            {
                const auto w = warm[i];
                if (w <= 1.0e-4f)
                    continue;

                const auto in = x[i];
                const auto vintage =
                    lowPass.processSingleSampleRaw (bell.processSingleSampleRaw (shelf.processSingleSampleRaw (in)));
                const auto modern = highPass.processSingleSampleRaw (in);
                x[i] = in + w * (modern + chunk.mode[i] * (vintage - modern) - in);
            }

            warmShelf[c] = shelf;
            warmBell[c] = bell;
            warmLowPass[c] = lowPass;
            warmHighPass[c] = highPass;
        }
    }

    RawBiquad warmShelf[2], warmBell[2], warmLowPass[2], warmHighPass[2];
};
