/*
 * Stateless curves shared by the reference stages: soft saturators, the clip and knee shapes, the
 * peak follower both limiters step, and four fixed gains computed once at start-up.
 */
#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

// The transfer curves and fixed gains of the chain, each in its plainest form, for the reference
// chain alone.
namespace ReferenceCurves
{
inline float clampf (float v, float lo, float hi)
{
    return std::min (std::max (v, lo), hi);
}

inline float smoothstep (float t)
{
    return t * t * (3.0f - 2.0f * t);
}

inline float dbToGain (float dB)
{
    // At -100 dB and below this returns exact silence, whereas gainFactor never reaches zero.
    return dB > -100.0f ? std::pow (10.0f, dB * 0.05f) : 0.0f;
}

inline float gainFactor (float dB)
{
    return std::pow (10.0f, dB / 20.0f);
}

// Factors just below unity; for example -0.05 dB gives about 0.99426.
inline const float clipCeilingFactor = gainFactor (-0.001f);
inline const float limitThresholdFactor = gainFactor (-0.05f);
inline const float safeLimitThreshold = gainFactor (-0.01f);
inline const float safeLimitCeiling = gainFactor (-0.003f);

inline float rationalTanh (float x)
{
    // The clamp makes the output reach exactly ±1 at ±3: 3·36/108 = 1, and beyond it the curve
    // stays flat.
    const auto c = clampf (x, -3.0f, 3.0f);
    const auto square = c * c;
    return c * (27.0f + square) / (27.0f + 9.0f * square);
}

inline float tubeWindow (float level, float lo, float hi, float scale)
{
    // Zero at or below lo, one at or above hi, and in between a smoothstep of (level - lo)·scale.
    if (level >= hi)
        return 1.0f;
    if (level <= lo)
        return 0.0f;
    return smoothstep (clampf ((level - lo) * scale, 0.0f, 1.0f));
}

inline float gainRatio (float in, float out)
{
    // Near-silent input counts as no reduction, and the ratio is kept within 1e-6..1 for the
    // meters.
    if (std::abs (in) <= 1.0e-20f)
        return 1.0f;
    return clampf (std::abs (out) / std::abs (in), 1.0e-6f, 1.0f);
}

inline float softClip (float x, float ceiling, float knee)
{
    if (juce::exactlyEqual (x, 0.0f) || ceiling <= 1.0e-9f)
        return x;

    // Linear up to start, then a tanh bend toward the ceiling; with ceiling 1 and knee 0.08, start
    // is 0.92 and x = 1 gives 0.92 + 0.08·tanh(1) ≈ 0.981.
    knee = clampf (knee, 0.001f, 0.49f);
    const auto start = (1.0f - knee) * ceiling;

    if (std::abs (x) <= start)
        return x;

    const auto width = std::max (ceiling - start, 1.0e-9f);
    auto y = start + width * std::tanh ((std::abs (x) - start) / width);
    y = std::min (y, ceiling);
    return x < 0.0f ? -y : y;
}

inline float clipToCeiling (float x, float ceiling, int shape)
{
    // Shape 0 clamps hard, 1 bends over the last 8 % below the ceiling and 2 or more over the last
    // 18 %.
    if (shape == 1)
        return softClip (x, ceiling, 0.08f);
    if (shape >= 2)
        return softClip (x, ceiling, 0.18f);
    return clampf (x, -ceiling, ceiling);
}

inline float kneeGainReductionDb (float level, float threshold, float ratio, float width)
{
    // A quadratic knee of the given width. With threshold 0, ratio 2 and width 4, a level of 4 dB
    // gives 4/2 - 4 = -2 dB, and a level of 0 gives -0.5·2²/8 = -0.25 dB.
    const auto v = level - threshold;
    const auto h = width / 2.0f;

    if (v <= -h)
        return 0.0f;
    if (v >= h)
        return v / ratio - v;
    return -(1.0f - 1.0f / ratio) * (v + h) * (v + h) / (2.0f * width);
}

inline float asymSaturationCore (float x, float drive, float bias)
{
    // Subtracting the bias term keeps the output at zero for zero input; the division by drive is
    // floored at 0.25.
    return (rationalTanh (drive * (x + bias)) - rationalTanh (drive * bias)) / std::max (drive, 0.25f);
}

inline float gritAsymSaturation (float x, float m)
{
    return x + (0.55f + 0.17f * m) * (asymSaturationCore (x, 1.45f + 0.45f * m, 0.045f + 0.04f * m) - x);
}

inline float gritPreShape (float x, float ceiling, float amount)
{
    const auto r = std::abs (x / std::max (ceiling, 1.0e-6f));
    const auto e = clampf ((r - 0.55f) / 0.43f, 0.0f, 1.0f);
    return x * (1.0f + amount * (1.0f - r * r) * (1.0f - smoothstep (e)));
}

inline float gritTopSaturation (float y, float ceiling, float m)
{
    const auto lo = ceiling * std::pow (10.0f, -0.25f);
    const auto hi = ceiling * std::pow (10.0f, 0.05f);
    const auto e = smoothstep (clampf ((std::abs (y) - lo) / std::max (hi - lo, 1.0e-9f), 0.0f, 1.0f));
    const auto g = 1.65f + 0.5f * m;
    return y + (rationalTanh (g * y) / g - y) * e * (0.48f + 0.17f * m);
}

// One peak envelope step: instant attack, release toward the target.
inline void followPeak (float& e, float p, float threshold, float release)
{
    // Target is the gain that brings p down to the threshold, for example threshold 0.9 and p 1.8
    // give 0.5. release is the weight kept from the old envelope, so values near 1 recover slowly.
    const auto target = p > threshold ? threshold / std::max (p, 1.0e-20f) : 1.0f;
    e = e > target ? target : (1.0f - release) * target + release * e;
}
} // namespace ReferenceCurves
