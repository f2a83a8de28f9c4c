#pragma once

#include "engine/TransferCurves.h"
#include "engine/stages/MeterGain.h"
#include "engine/NoInline.h"
#include "engine/stages/StageChunk.h"
#include "engine/stages/StageSetup.h"
#include "engine/stages/StereoLink.h"
#include "engine/stages/StereoPeakEnvelope.h"

#include <juce_core/juce_core.h>

// Clamp: the always-on peak limiter (instant attack, adjustable release) 0.05 dB under the
// ceiling, followed by a clipper at the ceiling whose shape Grit pulls toward its softest;
// linked across channels in Stereo, per channel in Dual Mono.
struct ClampStage
{
    // The per-sample ramps and block values the clamp reads for one chunk.
    struct Inputs
    {
        const float* threshold = nullptr;   // limiter threshold (ceiling x -0.05 dB)
        const float* clipCeiling = nullptr; // clip ceiling (ceiling x -0.001 dB)
        const float* releaseRamp = nullptr; // release coefficient per sample while it glides...
        float releaseValue = 0.0f;          // ...else this constant one
        const float* grit = nullptr;
        StereoLink link;
        int clipShape = 0; // clamped to 0..2 here
    };

    void prepare (const StageSetup&) noexcept { reset(); }
    void reset() noexcept { clampEnv.reset(); }

    // A link change carries the running envelope over to the other side.
    void relink (bool dualMono) noexcept { clampEnv.relink (dualMono); }

    static float clip (float q, float ceiling, int shape, float grit) noexcept
    {
        const auto a = TransferCurves::clipToCeiling (q, ceiling, shape);
        if (grit <= 0.0f) // a + 0 × (b - a) is a
            return a;

        return a + grit * (TransferCurves::clipToCeiling (q, ceiling, 2) - a);
    }

    // Lowers meterGain[0] and [1] to the smallest gain applied per channel.
    QUARN_NOINLINE void process (const StageChunk& chunk, const Inputs& in, float* meterGain) noexcept
    {
        forEachFrame (chunk, [&] (auto channels, float* x, int i) noexcept
                      { processSample<decltype (channels)::value> (x, i, in, meterGain); });
    }

    // Sample i of a chunk, x holding one sample per channel.
    template <int numChannels>
    void processSample (float* x, int i, const Inputs& in, float* meterGain) noexcept
    {
        const auto shape = juce::jlimit (0, 2, in.clipShape);

        if constexpr (numChannels < 2)
        {
            const auto input = x[0];
            StereoPeakEnvelope::followPeak (clampEnv.linked, std::abs (input), in.threshold[i], releaseAt (in, i));
            x[0] = clip (input * clampEnv.linked, in.clipCeiling[i], shape, in.grit[i]);
            meterGain[0] = std::min (meterGain[0], clampEnv.linked);
            lowerMeterGain (meterGain[0], input, x[0]);
        }
        else
        {
            const auto& link = in.link;
            const auto xL = x[0], xR = x[1];
            const auto threshold = in.threshold[i], ceiling = in.clipCeiling[i], grit = in.grit[i];
            const auto release = releaseAt (in, i);
            float outL, outR, envL, envR;

            clampEnv.follow (std::abs (xL), std::abs (xR), threshold, release, link);
            const auto clampEnvLinked = clampEnv.linked, clampEnvL = clampEnv.left, clampEnvR = clampEnv.right;

            if (link.linkCase == StereoLink::Case::linkedOnly)
            {
                envL = envR = clampEnvLinked;
                outL = clip (xL * clampEnvLinked, ceiling, shape, grit);
                outR = clip (xR * clampEnvLinked, ceiling, shape, grit);
            }
            else if (link.linkCase == StereoLink::Case::dualOnly)
            {
                envL = clampEnvL;
                envR = clampEnvR;
                outL = clip (xL * clampEnvL, ceiling, shape, grit);
                outR = clip (xR * clampEnvR, ceiling, shape, grit);
            }
            else
            {
                const auto d = link.amount (i);
                const auto linkedL = clip (xL * clampEnvLinked, ceiling, shape, grit);
                const auto linkedR = clip (xR * clampEnvLinked, ceiling, shape, grit);
                outL = linkedL + d * (clip (xL * clampEnvL, ceiling, shape, grit) - linkedL);
                outR = linkedR + d * (clip (xR * clampEnvR, ceiling, shape, grit) - linkedR);
                envL = clampEnvLinked + d * (clampEnvL - clampEnvLinked);
                envR = clampEnvLinked + d * (clampEnvR - clampEnvLinked);
            }

            x[0] = outL;
            x[1] = outR;
            meterGain[0] = std::min (meterGain[0], envL);
            meterGain[1] = std::min (meterGain[1], envR);
            lowerMeterGain (meterGain[0], xL, outL);
            lowerMeterGain (meterGain[1], xR, outR);
        }
    }

private:
    StereoPeakEnvelope clampEnv;

    static float releaseAt (const Inputs& in, int i) noexcept
    {
        return in.releaseRamp != nullptr ? in.releaseRamp[i] : in.releaseValue;
    }
};
