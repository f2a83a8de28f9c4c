#pragma once

#include "engine/TransferCurves.h"

#include <juce_core/juce_core.h>

// Grit's saturation curves with everything that depends only on the mode blend and the clip
// ceiling worked out once: the same arithmetic as the transfer curves, with divisions by those
// constants turned into multiplications (within a float rounding). Refreshed only when the mode
// or the ceiling moves, so a steady chunk pays for it once.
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
        preShapeScale = 1.0f / std::max (ceiling, 1.0e-6f);

        const auto drive = 1.45f + 0.45f * m;
        const auto bias = 0.045f + 0.04f * m;
        asymDrive = drive;
        asymBias = bias;
        asymOffset = TransferCurves::rationalTanh (drive * bias);
        asymScale = 1.0f / std::max (drive, 0.25f);
        asymMix = 0.55f + 0.17f * m;

        topLo = ceiling * 0.56234133f;            // 10^-0.25
        const auto topHi = ceiling * 1.12201845f; // 10^0.05
        topScale = 1.0f / std::max (topHi - topLo, 1.0e-9f);
        topDrive = 1.65f + 0.5f * m;
        topDriveScale = 1.0f / topDrive;
        topMix = 0.48f + 0.17f * m;
    }

    float preShape (float x) const noexcept
    {
        if (!preShapeOn)
            return x;

        const auto r = std::abs (x * preShapeScale);
        const auto e = juce::jlimit (0.0f, 1.0f, (r - 0.55f) * (1.0f / 0.43f));
        return x * (1.0f + preShapeAmount * (1.0f - r * r) * (1.0f - TransferCurves::smoothstep (e)));
    }

    float asymSaturation (float x) const noexcept
    {
        const auto shaped = (TransferCurves::rationalTanh (asymDrive * (x + asymBias)) - asymOffset) * asymScale;
        return x + asymMix * (shaped - x);
    }

    float topSaturation (float y) const noexcept
    {
        const auto e = TransferCurves::smoothstep (juce::jlimit (0.0f, 1.0f, (std::abs (y) - topLo) * topScale));
        if (e <= 0.0f) // nothing to add below 5 dB under the ceiling
            return y;

        return y + (TransferCurves::rationalTanh (topDrive * y) * topDriveScale - y) * e * topMix;
    }

    bool valid = false;
    float mode = 0.0f, clipCeiling = 0.0f;
    bool preShapeOn = false;
    float preShapeAmount = 0.0f, preShapeScale = 1.0f;
    float asymDrive = 1.0f, asymBias = 0.0f, asymOffset = 0.0f, asymScale = 1.0f, asymMix = 0.0f;
    float topLo = 0.0f, topScale = 0.0f, topDrive = 1.0f, topDriveScale = 1.0f, topMix = 0.0f;
};
