#pragma once

#include "engine/TransferCurves.h"
#include "engine/stages/StageChunk.h"
#include "engine/stages/StageSetup.h"

#include <juce_core/juce_core.h>

#include <cmath>

// Tube: saturation that fades in by level across a window, so quiet passages stay clean. The
// Modern voice is a gentle tanh, the Vintage voice a harder rational tanh with a lower window.
struct TubeStage
{
    // A level window with its saturation drive, derived once per chunk.
    struct Window
    {
        float lo = 0.0f, hi = 0.0f, scale = 0.0f, drive = 1.0f;
    };

    void prepare (const StageSetup&) noexcept { tubeMakeupGain = std::pow (10.0f, 0.015f); }

    // Nothing runs on from one sample to the next.
    void reset() noexcept {}

    void beginChunk() noexcept
    {
        const auto half = std::pow (10.0f, tubeWindowHalfWidthDb / 20.0f);
        modernWindow = makeWindow (TransferCurves::dbToGain (tubeWindowCentreDb), half, std::max (tubeDrive, 1.0e-6f));
        vintageWindow = makeWindow (TransferCurves::dbToGain (tubeWindowCentreDb - 3.0f), half,
                                    std::max (tubeDrive * 1.45f * 1.55f, 1.0e-6f));
    }

    // One sample through both voices (u: the stage amount, m: the mode blend).
    float tubeShaper (float x, float u, float m, bool pureModern) const noexcept
    {
        return pureModern ? shape<Voicing::modern> (x, u, m) : shape<Voicing::vintage> (x, u, m);
    }

    // tube is the stage's switch ramp; the windows are derived afresh for every chunk it runs.
    void process (const StageChunk& chunk, const float* tube) noexcept;

    float tubeDrive = 0.6f;
    float tubeWindowCentreDb = -12.0f;
    float tubeWindowHalfWidthDb = 6.0f;
    float tubeMakeupGain = 1.0f;
    Window modernWindow, vintageWindow;

private:
    // The tube step for one sample, with the voice chosen once per stretch.
    template <Voicing voicing>
    float shape (float x, float u, float m) const noexcept
    {
        const auto e = std::abs (x);

        const auto a = 0.8f * u * TransferCurves::tubeWindow (e, modernWindow.lo, modernWindow.hi, modernWindow.scale);
        const auto modern =
            a > 1.0e-4f ? x + a * (std::tanh (modernWindow.drive * x) / modernWindow.drive * tubeMakeupGain - x) : x;

        if constexpr (voicing == Voicing::modern)
            return modern;

        const auto b = u * TransferCurves::tubeWindow (e, vintageWindow.lo, vintageWindow.hi, vintageWindow.scale);
        const auto vintage = b > 1.0e-4f ? x + b * (TransferCurves::rationalTanh (vintageWindow.drive * x) /
                                                        vintageWindow.drive * tubeMakeupGain -
                                                    x)
                                         : x;
        const auto blended = modern + m * (vintage - modern);

        if constexpr (voicing == Voicing::vintage)
            return blended;

        return m <= 1.0e-5f ? modern : blended;
    }

    // A sample whose amount is at or below 1e-4 passes unchanged.
    template <Voicing voicing>
    void run (float* x, const float* tube, const float* mode, int count) const noexcept
    {
        for (int i = 0; i < count; ++i)
        {
            const auto in = x[i];
            const auto u = tube[i];
            const auto shaped = shape<voicing> (in, u, mode[i]);
            x[i] = u > 1.0e-4f ? shaped : in;
        }
    }

    static Window makeWindow (float centre, float half, float drive) noexcept
    {
        Window w;
        w.lo = centre / half;
        w.hi = centre * half;
        w.scale = 1.0f / std::max (w.hi - w.lo, 1.0e-20f);
        w.drive = drive;
        return w;
    }
};
