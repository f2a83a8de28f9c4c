#pragma once

#include <juce_dsp/juce_dsp.h>

// The switchable input high-pass and low-pass. Both filters run on every sample whatever their
// on amounts, so a filter that is switched on starts from a running state.
struct InputFilterStage
{
    void prepare (double sampleRate, int numChannels, float hpfCutoff, float lpfCutoff);
    void reset();

    // Cutoffs are limited to 0.49 of the sample rate, and at least 10 Hz where that fits.
    float clampHpfCutoff (float cutoff) const;
    float clampLpfCutoff (float cutoff) const;

    void setInputFilterCutoffs (float hpfCutoff, float lpfCutoff, int numChannels);
    void configureInputFilters (int numChannels);

    float processSample (int channel, float x, float hpfOn, float lpfOn)
    {
        x += hpfOn * (inputHighPass[channel].processSample (0, x) - x);
        return x + lpfOn * (inputLowPass[channel].processSample (0, x) - x);
    }

    // Keeps the filters' state running without using their output.
    void advance (int channel, float x)
    {
        inputLowPass[channel].processSample (0, inputHighPass[channel].processSample (0, x));
    }

    juce::dsp::StateVariableTPTFilter<float> inputHighPass[2], inputLowPass[2];
    float sampleRate = 44100.0f;

private:
    float clampCutoff (float cutoff) const;
};
