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

        forEachFrame (chunk, [&] (auto channels, float* x, int i) noexcept
                      { processSample<decltype (channels)::value> (x, i, in, meterGain); });
    }

    // Sample i of a chunk in which the limiter is active, x holding one sample per channel.
    template <int numChannels>
    void processSample (float* x, int i, const Inputs& in, float* meterGain) noexcept
    {
        const auto s = in.safeOn[i];
        if (s <= 1.0e-4f)
            return;

        if constexpr (numChannels < 2)
        {
            const auto input = x[0];
            StereoPeakEnvelope::followPeak (safeEnv.left, std::abs (input), TransferCurves::safeLimitThreshold,
                                            releaseAt (in, i));
            x[0] = input + s * (limit (input, safeEnv.left) - input);
            lowerMeterGain (meterGain[0], input, x[0]);
        }
        else
        {
            const auto& link = in.link;
            const auto xL = x[0], xR = x[1];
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

            x[0] = xL + s * (limitedL - xL);
            x[1] = xR + s * (limitedR - xR);
            lowerMeterGain (meterGain[0], xL, x[0]);
            lowerMeterGain (meterGain[1], xR, x[1]);
        }
    }

private:
    StereoPeakEnvelope safeEnv;

    static float releaseAt (const Inputs& in, int i) noexcept
    {
        return in.releaseRamp != nullptr ? in.releaseRamp[i] : in.releaseValue;
    }
};
