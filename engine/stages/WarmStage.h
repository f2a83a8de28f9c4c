#pragma once

#include "engine/stages/BiquadLanes.h"
#include "engine/stages/StageChunk.h"
#include "engine/stages/StageSetup.h"

// Warm: a rumble high-pass (Modern voice) or a low shelf, broad bell and gentle top roll-off
// (Vintage voice), blended by the mode, per channel. Its filters compute what the framework's
// older filter class computes, outputs near zero snapped to zero included.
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

        using Lanes = BiquadLanes;
        const auto stereo = chunk.numChannels > 1;
        const Lanes::RightLanes right[3]{shelvesAndHighPasses.rightLanes(), bells.rightLanes(), lowPasses.rightLanes()};
        auto* left = chunk.channels[0];
        auto* other = chunk.channels[stereo ? 1 : 0];

        {
            Lanes::Block<Biquad::SnapOutputToZero> first (shelvesAndHighPasses), second (bells), third (lowPasses);

            for (int i = 0; i < chunk.count; ++i)
            {
                const auto w = warm[i];
                if (w <= 1.0e-4f)
                    continue;

                // The shelf's output runs on through the bell and the low-pass in the same lanes;
                // lanes 2 and 3 of those two carry the high-pass outputs along unused.
                const auto shelvedAndModern = first.step (Lanes::gather (left[i], other[i], left[i], other[i]));
                const auto vintage = Lanes::scatter (third.step (second.step (shelvedAndModern)));
                const auto modern = Lanes::scatter (shelvedAndModern);
                const auto m = chunk.mode[i];

                left[i] = blend (left[i], modern.value[2], vintage.value[0], w, m);

                if (stereo)
                    other[i] = blend (other[i], modern.value[3], vintage.value[1], w, m);
            }
        }

        if (!stereo)
        {
            shelvesAndHighPasses.restore (right[0]);
            bells.restore (right[1]);
            lowPasses.restore (right[2]);
        }
    }

    // Lanes 0 and 1: the shelf of each channel, 2 and 3: the high-pass; bells and lowPasses use
    // lanes 0 and 1.
    BiquadLanes shelvesAndHighPasses, bells, lowPasses;

private:
    static float blend (float in, float modern, float vintage, float w, float m) noexcept
    {
        return in + w * (modern + m * (vintage - modern) - in);
    }
};
