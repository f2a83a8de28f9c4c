#pragma once

#include <juce_core/juce_core.h>

#include <cmath>

// The framework's state-variable TPT filter, its high-pass or low-pass output, with the same
// arithmetic but inline and with its coefficients and state open, so the input filters can run
// a chunk of both channels with everything in registers.
struct TptFilter
{
    struct Coefficients
    {
        float g = 0.0f, r2 = 0.0f, h = 0.0f;
    };

    struct State
    {
        float s1 = 0.0f, s2 = 0.0f;
    };

    void prepare (double newSampleRate) noexcept
    {
        sampleRate = newSampleRate;
        reset();
        update();
    }

    void reset() noexcept { state[0] = state[1] = {}; }

    void setHighPass (bool isHighPass) noexcept { highPass = isHighPass; }

    void setResonance (float newResonance) noexcept
    {
        resonance = newResonance;
        update();
    }

    void setCutoffFrequency (float hz) noexcept
    {
        cutoffFrequency = hz;
        update();
    }

    static float step (const Coefficients& k, State& s, float x, bool highPass) noexcept
    {
        const auto yHP = k.h * (x - s.s1 * (k.g + k.r2) - s.s2);
        const auto yBP = yHP * k.g + s.s1;
        s.s1 = yHP * k.g + yBP;
        const auto yLP = yBP * k.g + s.s2;
        s.s2 = yBP * k.g + yLP;
        return highPass ? yHP : yLP;
    }

    float processSample (int channel, float x) noexcept { return step (coefficients, state[channel], x, highPass); }

    Coefficients coefficients;
    State state[2];
    bool highPass = false;

private:
    // In double where the framework works in double, so the coefficients round the same.
    void update() noexcept
    {
        coefficients.g = (float)std::tan (juce::MathConstants<double>::pi * cutoffFrequency / sampleRate);
        coefficients.r2 = (float)(1.0 / resonance);
        coefficients.h = (float)(1.0 / (1.0 + coefficients.r2 * coefficients.g + coefficients.g * coefficients.g));
    }

    double sampleRate = 44100.0;
    float cutoffFrequency = 1000.0f, resonance = (float)(1.0 / std::sqrt (2.0));
};
