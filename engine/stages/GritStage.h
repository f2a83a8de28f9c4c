#pragma once

#include "engine/NoInline.h"
#include "engine/TransferCurves.h"
#include "engine/stages/GritCurves.h"
#include "engine/stages/StageChunk.h"
#include "engine/stages/StageSetup.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <limits>

// Grit: asymmetric saturation into a gentle stereo-linked soft-knee compressor just under the
// clip ceiling, then a second saturation of the peaks near the ceiling.
struct GritStage
{
    // Detector timing of one chunk, from its mode average: 2/120 ms Modern, 4/240 ms Vintage.
    struct Timing
    {
        float attack = 0.0f, release = 0.0f;
    };

    static Timing timingFor (float modeAverage, float sampleRate) noexcept
    {
        return {std::exp (-1.0f / ((2.0f + 2.0f * modeAverage) * 0.001f * sampleRate)),
                std::exp (-1.0f / ((120.0f + 120.0f * modeAverage) * 0.001f * sampleRate))};
    }

    void prepare (const StageSetup& spec) noexcept
    {
        sampleRate = std::max ((float)spec.sampleRate, 1.0f);
        reset();
    }

    void reset() noexcept
    {
        gritLevelEnv = 0.0f;
        gritGain = 1.0f;
    }

    // The compressor: follows the detector level and returns the smoothed gain in [1e-6, 1].
    float computeGritGain (float level, float ceiling, float m, float attack, float release) noexcept
    {
        return computeGritGainAt (level, ceilingToDb (ceiling), m, attack, release);
    }

    static float ceilingToDb (float ceiling) noexcept
    {
        return std::max (20.0f * std::log10 (std::max (ceiling, 1.0e-12f)), -100.0f);
    }

    // The compressor with the ceiling already in dB (it only changes while the clamp ceiling glides).
    float computeGritGainAt (float level, float ceilingDb, float m, float attack, float release) noexcept
    {
        level = std::max (level, 1.0e-12f);
        const auto levelCoef = level > gritLevelEnv ? attack : release;
        gritLevelEnv = (1.0f - levelCoef) * level + levelCoef * gritLevelEnv;

        bounds.refresh (m, ceilingDb);
        const auto target = gritLevelEnv < bounds.quiet  ? 1.0f
                            : gritLevelEnv > bounds.full ? bounds.fullGain
                                                         : kneeTarget (gritLevelEnv, ceilingDb, m);

        const auto gainCoef = gritGain > target ? attack : release;
        gritGain = (1.0f - gainCoef) * target + gainCoef * gritGain;
        return juce::jlimit (1.0e-6f, 1.0f, gritGain);
    }

    // The compressor's gain target for an envelope level, worked out in dB.
    static float kneeTarget (float envelope, float ceilingDb, float m) noexcept
    {
        const auto levelDb = std::max (20.0f * std::log10 (std::max (envelope, 1.0e-12f)), -100.0f);
        const auto kneeWidth = 4.0f + 2.0f * m;
        const auto reductionDb = juce::jlimit (
            -kneeWidth, 0.0f,
            TransferCurves::kneeGainReductionDb (levelDb, ceilingDb - (2.0f + m), 2.0f + 0.35f * m, kneeWidth));
        // 10^0 is exactly 1: below the knee the power is not needed.
        return reductionDb < 0.0f ? TransferCurves::dbToGain (reductionDb) : 1.0f;
    }

    // The envelope levels below which the target is 1 (under the knee) and above which it is the
    // deepest reduction, as gains: most samples then need neither the logarithm nor the power.
    // A margin of 1e-4 keeps each shortcut where the dB arithmetic gives the same answer; only
    // the mode blend and the ceiling move them.
    struct KneeBounds
    {
        void refresh (float m, float ceilingDb) noexcept
        {
            if (valid && !(m < mode || m > mode || ceilingDb < ceiling || ceilingDb > ceiling))
                return;

            valid = true;
            mode = m;
            ceiling = ceilingDb;

            const auto kneeWidth = 4.0f + 2.0f * m;
            const auto ratio = 2.0f + 0.35f * m;
            const auto thresholdDb = ceilingDb - (2.0f + m);
            const auto kneeStartDb = thresholdDb - 0.5f * kneeWidth;
            const auto deepestDb = thresholdDb + kneeWidth / (1.0f - 1.0f / ratio);

            // Near the -100 dB floor of the level the dB form is clamped: no shortcut there.
            quiet = kneeStartDb > -90.0f ? std::pow (10.0f, kneeStartDb / 20.0f) * (1.0f - 1.0e-4f) : 0.0f;
            full = deepestDb > -90.0f ? std::pow (10.0f, deepestDb / 20.0f) * (1.0f + 1.0e-4f)
                                      : std::numeric_limits<float>::max();
            fullGain = TransferCurves::dbToGain (-kneeWidth);
        }

        bool valid = false;
        float mode = 0.0f, ceiling = 0.0f;
        float quiet = 0.0f, full = 0.0f, fullGain = 1.0f;
    };

    // grit: the stage amount ramp; clipCeiling: the clamp's clip ceiling ramp. Lowers
    // meterGain[0] and [1] to the smallest gain the stage applied.
    QUARN_NOINLINE void process (const StageChunk& chunk, const float* grit, const float* clipCeiling,
                                 float* meterGain) noexcept;

    float gritLevelEnv = 0.0f;
    float gritGain = 1.0f;

private:
    static bool rampStaysAbove (const float* ramp, int count) noexcept
    {
        return ramp[0] > 1.0e-4f && ramp[count - 1] > 1.0e-4f;
    }

    static bool isSteady (const float* ramp, int count) noexcept
    {
        auto moves = false;
        for (int i = 1; i < count; ++i)
            moves = moves || ramp[i] < ramp[0] || ramp[i] > ramp[0];
        return !moves;
    }

    // While the mode and the ceiling stand still and the stage is fully in, the same steps as the
    // per-sample loop run in three passes over a sub-block: the saturation before the compressor,
    // the compressor (which runs on from sample to sample), then the top saturation and the blend.
    // The first and last have no branches or calls, so the compiler runs them four samples at once.
    template <int numChannels>
    void processSteady (const StageChunk& chunk, const float* grit, float ceiling, Timing timing,
                        float* meterGain) noexcept
    {
        constexpr int subBlock = 256;
        const auto m = chunk.mode[0];
        curves.refresh (m, ceiling);
        const auto shapes = curves;
        const auto ceilingDb = ceilingToDb (ceiling);
        const auto depth = 0.65f + 0.15f * m;
        auto* left = chunk.channels[0];
        auto* right = chunk.channels[numChannels - 1];

        for (int start = 0; start < chunk.count; start += subBlock)
        {
            const auto n = std::min (subBlock, chunk.count - start);
            float saturatedLeft[subBlock], saturatedRight[subBlock], gain[subBlock];

            for (int j = 0; j < n; ++j)
            {
                const auto aL = shapes.asymSaturation (shapes.preShape (left[start + j]));
                saturatedLeft[j] = aL;

                if constexpr (numChannels > 1)
                {
                    const auto aR = shapes.asymSaturation (shapes.preShape (right[start + j]));
                    saturatedRight[j] = aR;
                    gain[j] = 0.15f * std::abs ((aL + aR) / 2.0f) + 0.85f * std::max (std::abs (aL), std::abs (aR));
                }
                else
                {
                    gain[j] = std::abs (aL);
                }
            }

            for (int j = 0; j < n; ++j)
            {
                const auto g = computeGritGainAt (gain[j], ceilingDb, m, timing.attack, timing.release);
                const auto applied = juce::jlimit (1.0e-6f, 1.0f, 1.0f + depth * (g - 1.0f));
                const auto meter = juce::jlimit (1.0e-6f, 1.0f, 1.0f + grit[start + j] * (applied - 1.0f));
                meterGain[0] = std::min (meterGain[0], meter);
                meterGain[1] = std::min (meterGain[1], meter);
                gain[j] = applied;
            }

            for (int j = 0; j < n; ++j)
            {
                const auto k = grit[start + j];
                const auto inL = left[start + j];
                left[start + j] = inL + k * (shapes.topSaturation (saturatedLeft[j] * gain[j]) - inL);

                if constexpr (numChannels > 1)
                {
                    const auto inR = right[start + j];
                    right[start + j] = inR + k * (shapes.topSaturation (saturatedRight[j] * gain[j]) - inR);
                }
            }
        }
    }

    void processPerSample (const StageChunk& chunk, const float* grit, const float* clipCeiling, Timing timing,
                           float* meterGain) noexcept
    {
        const auto stereo = chunk.numChannels > 1;
        auto* left = chunk.channels[0];
        auto* right = stereo ? chunk.channels[1] : nullptr;

        auto lastCeiling = clipCeiling[0];
        auto ceilingDb = ceilingToDb (lastCeiling);

        for (int i = 0; i < chunk.count; ++i)
        {
            const auto k = grit[i];
            if (k <= 1.0e-4f)
                continue;

            const auto m = chunk.mode[i];
            const auto ceiling = clipCeiling[i];
            const auto inL = left[i];
            const auto inR = stereo ? right[i] : 0.0f;

            curves.refresh (m, ceiling);
            const auto aL = curves.asymSaturation (curves.preShape (inL));
            const auto aR = stereo ? curves.asymSaturation (curves.preShape (inR)) : 0.0f;

            const auto level =
                stereo ? 0.15f * std::abs ((aL + aR) / 2.0f) + 0.85f * std::max (std::abs (aL), std::abs (aR))
                       : std::abs (aL);

            if (ceiling < lastCeiling || ceiling > lastCeiling)
            {
                lastCeiling = ceiling;
                ceilingDb = ceilingToDb (ceiling);
            }

            const auto g = computeGritGainAt (level, ceilingDb, m, timing.attack, timing.release);
            const auto applied = juce::jlimit (1.0e-6f, 1.0f, 1.0f + (0.65f + 0.15f * m) * (g - 1.0f));

            const auto meter = juce::jlimit (1.0e-6f, 1.0f, 1.0f + k * (applied - 1.0f));
            meterGain[0] = std::min (meterGain[0], meter);
            meterGain[1] = std::min (meterGain[1], meter);

            left[i] = inL + k * (curves.topSaturation (aL * applied) - inL);

            if (stereo)
                right[i] = inR + k * (curves.topSaturation (aR * applied) - inR);
        }
    }

    GritCurves curves;
    KneeBounds bounds;
    float sampleRate = 44100.0f;
};
