#pragma once

#include <juce_core/juce_core.h>

// The framework's state-variable filter (topology-preserving transform) with its arithmetic kept
// to the bit, for both channels at one cutoff: the coefficients worked out as the framework does,
// only when the cutoff really changes, and the state in plain members, so a loop can hold it in
// registers instead of calling into the framework twice per sample and channel.
struct TptFilter
{
    enum class Output
    {
        lowPass,
        highPass
    };

    void prepare (double newSampleRate, float newResonance) noexcept
    {
        sampleRate = newSampleRate;
        resonance = newResonance;
        update();
        reset();
    }

    void reset() noexcept { s1[0] = s1[1] = s2[0] = s2[1] = 0.0f; }

    void setCutoffFrequency (float hz) noexcept
    {
        if (juce::exactlyEqual (hz, cutoff))
            return;

        cutoff = hz;
        update();
    }

    template <Output output>
    float processSample (int channel, float x) noexcept
    {
        auto& ls1 = s1[channel];
        auto& ls2 = s2[channel];

        const auto yHP = h * (x - ls1 * (g + R2) - ls2);
        const auto yBP = yHP * g + ls1;
        ls1 = yHP * g + yBP;
        const auto yLP = yBP * g + ls2;
        ls2 = yBP * g + yLP;

        return output == Output::lowPass ? yLP : yHP;
    }

    float s1[2]{}, s2[2]{};

private:
    void update() noexcept
    {
        g = static_cast<float> (std::tan (juce::MathConstants<double>::pi * cutoff / sampleRate));
        R2 = static_cast<float> (1.0 / resonance);
        h = static_cast<float> (1.0 / (1.0 + R2 * g + g * g));
    }

    double sampleRate = 44100.0;
    float resonance = 1.0f / juce::MathConstants<float>::sqrt2;
    float cutoff = 1000.0f;
    float g = 0.0f, h = 0.0f, R2 = 0.0f;
};
