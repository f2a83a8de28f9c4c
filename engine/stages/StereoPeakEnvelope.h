#pragma once

#include "engine/stages/StereoLink.h"

#include <algorithm>

// The instant-attack peak envelope the clamp and the safety limiter both run: one gain linked
// across the channels (Stereo) and one per channel (Dual Mono), so a link change can hand the
// running state from one side to the other.
struct StereoPeakEnvelope
{
    void reset() noexcept { linked = left = right = 1.0f; }

    // Instant attack down to the gain that puts the peak on the threshold, release toward it.
    static void followPeak (float& envelope, float peak, float threshold, float release) noexcept
    {
        const auto target = peak > threshold ? threshold / std::max (peak, 1.0e-20f) : 1.0f;
        envelope = envelope > target ? target : (1.0f - release) * target + release * envelope;
    }

    // One stereo sample: the envelopes the chunk's link case uses follow the two peaks.
    void follow (float peakL, float peakR, float threshold, float release, const StereoLink& link) noexcept
    {
        if (link.usesLinked())
            followPeak (linked, std::max (peakL, peakR), threshold, release);

        if (link.usesDual())
        {
            followPeak (left, peakL, threshold, release);
            followPeak (right, peakR, threshold, release);
        }
    }

    // Dual Mono starts both channels from the linked gain; Stereo from the lower channel gain.
    void relink (bool dualMono) noexcept
    {
        if (dualMono)
            left = right = linked;
        else
            linked = std::min (left, right);
    }

    float linked = 1.0f;
    float left = 1.0f, right = 1.0f;
};
