#pragma once

#include "engine/TransferCurves.h"

#include <juce_core/juce_core.h>

// Grit's saturation curves with what depends only on the mode blend and the clip ceiling worked
// out once, in exactly the arithmetic of the transfer curves: a division stays a division, as a
// multiplication by its reciprocal would round differently. Refreshed only when the mode or the
// ceiling moves, so a steady chunk pays for it once.
struct GritCurves
{
    void refresh (float m, float ceiling) noexcept
    {
        if (!(m < mode || m > mode || ceiling < clipCeiling || ceiling > clipCeiling) && valid)
            return;

        valid = true;
        mode = m;
        clipCeiling = ceiling;

        preShapeOn = m > 0.001f;
        preShapeAmount = 0.15f * m;
        preShapeCeiling = std::max (ceiling, 1.0e-6f);

        const auto drive = 1.45f + 0.45f * m;
        const auto bias = 0.045f + 0.04f * m;
        asymDrive = drive;
        asymBias = bias;
        asymOffset = TransferCurves::rationalTanh (drive * bias);
        asymDivisor = std::max (drive, 0.25f);
        asymMix = 0.55f + 0.17f * m;

        topLo = ceiling * std::pow (10.0f, -0.25f);           // 5 dB under the ceiling
        const auto topHi = ceiling * std::pow (10.0f, 0.05f); // 1 dB over it
        topWidth = std::max (topHi - topLo, 1.0e-9f);
        topDrive = 1.65f + 0.5f * m;
        topMix = 0.48f + 0.17f * m;
    }

    float preShape (float x) const noexcept
    {
        if (!preShapeOn)
            return x;

        const auto r = std::abs (x / preShapeCeiling);
        const auto e = juce::jlimit (0.0f, 1.0f, (r - 0.55f) / 0.43f);
        return x * (1.0f + preShapeAmount * (1.0f - r * r) * (1.0f - TransferCurves::smoothstep (e)));
    }

    float asymSaturation (float x) const noexcept
    {
        const auto shaped = (TransferCurves::rationalTanh (asymDrive * (x + asymBias)) - asymOffset) / asymDivisor;
        return x + asymMix * (shaped - x);
    }

    float topSaturation (float y) const noexcept
    {
        const auto e = TransferCurves::smoothstep (juce::jlimit (0.0f, 1.0f, (std::abs (y) - topLo) / topWidth));
        if (e <= 0.0f) // nothing to add below 5 dB under the ceiling
            return y;

        return y + (TransferCurves::rationalTanh (topDrive * y) / topDrive - y) * e * topMix;
    }

    bool valid = false;
    float mode = 0.0f, clipCeiling = 0.0f;
    bool preShapeOn = false;
    float preShapeAmount = 0.0f, preShapeCeiling = 1.0f;
    float asymDrive = 1.0f, asymBias = 0.0f, asymOffset = 0.0f, asymDivisor = 1.0f, asymMix = 0.0f;
    float topLo = 0.0f, topWidth = 1.0f, topDrive = 1.0f, topMix = 0.0f;
};
