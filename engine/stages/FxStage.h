#pragma once

#include <juce_dsp/juce_dsp.h>

// FX: two band-limited colour voices, per channel.
struct FxStage
{
    void prepare (double sampleRate, int numChannels) {}
    void reset() {}

    juce::dsp::IIR::Filter<float> fxHighPassA[2], fxLowPassA[2], fxHighPassB[2], fxLowPassB[2];
};
