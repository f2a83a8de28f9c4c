#pragma once

#include "engine/stages/Biquad.h"

// The framework's older per-sample filter (outputs within 1e-8 of zero snapped to it) with its
// coefficients and state plain members, so a loop can copy them into registers instead of
// reloading them around every store.
struct RawBiquad
{
    void setCoefficients (const juce::IIRCoefficients& design) noexcept
    {
        const auto* k = design.coefficients;
        c = {k[0], k[1], k[2], k[3], k[4]};
    }

    void reset() noexcept { v1 = v2 = 0.0f; }

    float processSingleSampleRaw (float in) noexcept { return Biquad::step<Biquad::SnapOutputToZero> (in, c, v1, v2); }

    Biquad::Coefficients<float> c{};
    float v1 = 0.0f, v2 = 0.0f;
};
