#pragma once

#include "engine/TransferCurves.h"
#include "engine/stages/MeterGain.h"
#include "engine/stages/StageChunk.h"
#include "engine/stages/StageSetup.h"
#include "engine/stages/StereoLink.h"
#include "engine/stages/StereoPeakEnvelope.h"

// The final safety limiter: 0.01 dB under full scale with a hard stop 0.003 dB under it, so the
// output never exceeds full scale while it is on (Safe: 150 ms release, Aggro: 10 ms). It
// follows the clamp's link mode.
struct SafetyLimiter
{
    // The per-sample ramps the limiter reads for one chunk.
    struct Inputs
    {
        const float* safeOn = nullptr;      // wet amount of the limiter
        const float* releaseRamp = nullptr; // release coefficient per sample while it glides...
        float releaseValue = 0.0f;          // ...else this constant one
        StereoLink link;
    };

    void prepare (const StageSetup&) noexcept { reset(); }
    void reset() noexcept { safeEnv.reset(); }

    // A link change carries the running envelope over to the other side.
    void relink (bool dualMono) noexcept { safeEnv.relink (dualMono); }

    // Whether the limiter runs in a chunk: the wet amount moves or stands above 1e-4.
    static bool isActive (const float* safeOn, int count) noexcept
    {
        return (count >= 2 && std::abs (safeOn[count - 1] - safeOn[0]) > 1.0e-6f) || safeOn[0] > 1.0e-4f;
    }

    static float limit (float x, float envelope) noexcept
    {
        return juce::jlimit (-TransferCurves::safeLimitCeiling, TransferCurves::safeLimitCeiling, x * envelope);
    }

    // Lowers meterGain[0] and [1] to the smallest gain applied per channel.
    void process (const StageChunk& chunk, const Inputs& in, float* meterGain) noexcept
    {
        if (!isActive (in.safeOn, chunk.count))
            return;

        if (chunk.numChannels < 2)
        {
            auto* x = chunk.channels[0];
            for (int i = 0; i < chunk.count; ++i)
            {
                const auto s = in.safeOn[i];
                if (s <= 1.0e-4f)
                    continue;

                const auto input = x[i];
                StereoPeakEnvelope::followPeak (safeEnv.left, std::abs (input), TransferCurves::safeLimitThreshold,
                                                releaseAt (in, i));
                x[i] = input + s * (limit (input, safeEnv.left) - input);
                lowerMeterGain (meterGain[0], input, x[i]);
            }
            return;
        }

        auto* left = chunk.channels[0];
        auto* right = chunk.channels[1];
        const auto& link = in.link;

        for (int i = 0; i < chunk.count; ++i)
        {
            const auto s = in.safeOn[i];
            if (s <= 1.0e-4f)
                continue;

            const auto xL = left[i], xR = right[i];
            const auto release = releaseAt (in, i);
            float limitedL, limitedR;

            safeEnv.follow (std::abs (xL), std::abs (xR), TransferCurves::safeLimitThreshold, release, link);
            const auto safeEnvLinked = safeEnv.linked, safeEnvL = safeEnv.left, safeEnvR = safeEnv.right;

            if (link.linkCase == StereoLink::Case::linkedOnly)
            {
                limitedL = limit (xL, safeEnvLinked);
                limitedR = limit (xR, safeEnvLinked);
            }
            else if (link.linkCase == StereoLink::Case::dualOnly)
            {
                limitedL = limit (xL, safeEnvL);
                limitedR = limit (xR, safeEnvR);
            }
            else
            {
                const auto d = link.amount (i);
                const auto linkedL = limit (xL, safeEnvLinked);
                const auto linkedR = limit (xR, safeEnvLinked);
                limitedL = linkedL + d * (limit (xL, safeEnvL) - linkedL);
                limitedR = linkedR + d * (limit (xR, safeEnvR) - linkedR);
            }

            left[i] = xL + s * (limitedL - xL);
            right[i] = xR + s * (limitedR - xR);
            lowerMeterGain (meterGain[0], xL, left[i]);
            lowerMeterGain (meterGain[1], xR, right[i]);
        }
    }

private:
    StereoPeakEnvelope safeEnv;

    static float releaseAt (const Inputs& in, int i) noexcept
    {
        return in.releaseRamp != nullptr ? in.releaseRamp[i] : in.releaseValue;
    }
};
