#pragma once

#include <juce_dsp/juce_dsp.h>

#include <cmath>

// A slow sine oscillator with the framework oscillator's arithmetic (its rate glides linearly
// over 50 ms to each new target, the phase wraps in [0, 2 pi) and is read before it advances),
// but called directly instead of through a std::function per sample.
struct SineLfo
{
    void prepare (double newSampleRate) noexcept
    {
        sampleRate = (float)newSampleRate;
        reset();
    }

    void reset() noexcept
    {
        phase.reset();

        if (sampleRate > 0.0f)
            frequency.reset (sampleRate, 0.05);
    }

    // A target the rate glides to, or the rate at once when forced.
    void setFrequency (float hz, bool force = false) noexcept
    {
        if (force)
            frequency.setCurrentAndTargetValue (hz);
        else
            frequency.setTargetValue (hz);
    }

    float getFrequency() const noexcept { return frequency.getTargetValue(); }

    float processSample() noexcept
    {
        const auto increment = juce::MathConstants<float>::twoPi * frequency.getNextValue() / sampleRate;
        return std::sin (phase.advance (increment) - juce::MathConstants<float>::pi);
    }

    // The next count values, the same as count calls of processSample.
    void fill (float* out, int count) noexcept
    {
        for (int i = 0; i < count; ++i)
            out[i] = processSample();
    }

private:
    juce::SmoothedValue<float> frequency{440.0f};
    float sampleRate = 48000.0f;
    juce::dsp::Phase<float> phase;
};
