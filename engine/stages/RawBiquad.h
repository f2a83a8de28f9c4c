#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>

// The framework's per-sample biquad (transposed direct form II, outputs within 1e-8 of zero
// snapped to it) with the same arithmetic, but its coefficients and state plain members, so a
// loop can copy them into registers instead of reloading them around every store.
struct RawBiquad
{
    void setCoefficients (const juce::IIRCoefficients& design) noexcept
    {
        std::copy (design.coefficients, design.coefficients + 5, c);
    }

    void reset() noexcept { v1 = v2 = 0.0f; }

    float processSingleSampleRaw (float in) noexcept
    {
        auto out = c[0] * in + v1;
        JUCE_SNAP_TO_ZERO (out);
        v1 = c[1] * in - c[3] * out + v2;
        v2 = c[2] * in - c[4] * out;
        return out;
    }

    float c[5]{};
    float v1 = 0.0f, v2 = 0.0f;
};
