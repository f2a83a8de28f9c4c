#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <optional>

// The signals the validation battery feeds a plug-in and the rule its output must keep. Shared
// by the hosted battery and the in-process real-time check, so both judge the same way.
namespace Validation
{
enum class Signal
{
    noise,
    silence,
    impulse,
    sine
};

inline constexpr Signal allSignals[]{Signal::noise, Signal::silence, Signal::impulse, Signal::sine};

// The safety limiter's hard stop, 0.003 dB under full scale.
inline const float limiterCeiling = std::pow (10.0f, -0.003f / 20.0f);

// The loudest test input: full scale, as hosts send it.
inline constexpr float fullScale = 1.0f;

// The peak of the inputs whose output the limiter ceiling judges.
inline constexpr float inputLevel = fullScale;

inline const char* nameOf (Signal s)
{
    switch (s)
    {
    case Signal::noise:
        return "noise";
    case Signal::silence:
        return "silence";
    case Signal::impulse:
        return "impulse";
    case Signal::sine:
        return "sine";
    }
    return "?";
}

// Fills numSamples of every channel with the part of the signal that starts at sample
// position, peaking at level; noise comes from the caller's seeded generator.
inline void fill (juce::AudioBuffer<float>& buffer, int numSamples, Signal signal, double sampleRate,
                  juce::int64 position, juce::Random& random, float level = inputLevel)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
    {
        auto* d = buffer.getWritePointer (c);
        for (int i = 0; i < numSamples; ++i)
        {
            const auto t = position + i;
            switch (signal)
            {
            case Signal::noise:
                d[i] = level * (random.nextFloat() * 2.0f - 1.0f);
                break;
            case Signal::silence:
                d[i] = 0.0f;
                break;
            case Signal::impulse:
                d[i] = t == 0 ? level : 0.0f;
                break;
            case Signal::sine:
                d[i] = level * (float)std::sin (juce::MathConstants<double>::twoPi * 997.0 * (double)t / sampleRate);
                break;
            }
        }
    }
}

// The first sample of the output that no host should ever receive: NaN, infinite, subnormal,
// or (when ceiling is above 0) louder than the ceiling. Empty when every sample is sound.
inline std::optional<juce::String> findBadSample (const juce::AudioBuffer<float>& buffer, int numChannels,
                                                  int numSamples, float ceiling = 0.0f)
{
    for (int c = 0; c < numChannels; ++c)
    {
        const auto* d = buffer.getReadPointer (c);
        for (int i = 0; i < numSamples; ++i)
        {
            const auto kind = std::fpclassify (d[i]);
            juce::String what;
            if (kind == FP_NAN)
                what = "NaN";
            else if (kind == FP_INFINITE)
                what = "Inf";
            else if (kind == FP_SUBNORMAL)
                what = "subnormal " + juce::String (d[i], 0, true);
            else if (ceiling > 0.0f && std::abs (d[i]) > ceiling)
                what = "peak " + juce::String (std::abs (d[i]), 7) + " above the limiter ceiling " +
                       juce::String (ceiling, 7);

            if (what.isNotEmpty())
                return what + " at channel " + juce::String (c) + " sample " + juce::String (i);
        }
    }
    return std::nullopt;
}

inline float peakOf (const juce::AudioBuffer<float>& buffer, int numChannels, int numSamples)
{
    float peak = 0.0f;
    for (int c = 0; c < numChannels; ++c)
        peak = std::max (peak, buffer.getMagnitude (c, 0, numSamples));
    return peak;
}
} // namespace Validation
