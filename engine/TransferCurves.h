#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>

// The static curves every stage of the chain shapes samples and gains with, and the fixed gain
// factors of the clamp and the safety limiter. Stateless, single precision, cheap to inline.
namespace TransferCurves
{
inline float dbToGain (float dB)
{
    return juce::Decibels::decibelsToGain (dB, -100.0f);
}

inline float gainToDb (float gain)
{
    return juce::Decibels::gainToDecibels (std::max (gain, 1.0e-12f), -100.0f);
}

// Computed once when the library loads.
inline const float clipCeilingFactor = dbToGain (-0.001f);
inline const float limitThresholdFactor = dbToGain (-0.05f);
inline const float safeLimitThreshold = dbToGain (-0.01f);
inline const float safeLimitCeiling = dbToGain (-0.003f);

inline float smoothstep (float t)
{
    return t * t * (3.0f - 2.0f * t);
}

inline float clampedSmoothstep (float x)
{
    return smoothstep (juce::jlimit (0.0f, 1.0f, x));
}

inline float smoothstepBetween (float x, float lo, float hi)
{
    return smoothstep (juce::jlimit (0.0f, 1.0f, (x - lo) / std::max (hi - lo, 1.0e-9f)));
}

// Odd and monotonic; exactly +-1 with zero slope from +-3 on, slope 1 at 0.
inline float rationalTanh (float x)
{
    const auto c = juce::jlimit (-3.0f, 3.0f, x);
    const auto c2 = c * c;
    return c * (27.0f + c2) / (27.0f + 9.0f * c2);
}

inline float tubeWindow (float level, float lo, float hi, float scale)
{
    if (level >= hi)
        return 1.0f;

    if (level <= lo)
        return 0.0f;

    return smoothstep (juce::jlimit (0.0f, 1.0f, (level - lo) * scale));
}

// Linear up to (1 - knee) x ceiling, then a tanh bend that approaches the ceiling without
// passing it, with slope 1 where the bend starts.
inline float softClip (float x, float ceiling, float knee)
{
    if (juce::exactlyEqual (x, 0.0f) || ceiling <= 1.0e-9f)
        return x;

    knee = juce::jlimit (0.001f, 0.49f, knee);
    const auto start = (1.0f - knee) * ceiling;
    const auto magnitude = std::abs (x);

    if (magnitude <= start)
        return x;

    const auto width = std::max (ceiling - start, 1.0e-9f);
    const auto y = std::min (start + width * std::tanh ((magnitude - start) / width), ceiling);
    return x < 0.0f ? -y : y;
}

// shape 0 (or less) is a hard clip, 1 a narrow soft knee, 2 and more a wide one.
inline float clipToCeiling (float x, float ceiling, int shape)
{
    if (shape <= 0)
        return juce::jlimit (-ceiling, ceiling, x);

    return softClip (x, ceiling, shape == 1 ? 0.08f : 0.18f);
}

// Gain change in dB (never positive) of a soft-knee compressor curve.
inline float kneeGainReductionDb (float levelDb, float thresholdDb, float ratio, float kneeWidthDb)
{
    const auto v = levelDb - thresholdDb;
    const auto h = kneeWidthDb * 0.5f;

    if (v <= -h)
        return 0.0f;

    if (v >= h)
        return v / ratio - v;

    const auto d = v + h;
    return -(1.0f - 1.0f / ratio) * d * d / (2.0f * kneeWidthDb);
}
} // namespace TransferCurves
