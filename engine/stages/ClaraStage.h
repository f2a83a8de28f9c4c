#pragma once

#include <juce_dsp/juce_dsp.h>

// Clara: two presence bells, per channel.
struct ClaraStage
{
    void prepare (double sampleRate, int numChannels) {}
    void reset() {}

    juce::dsp::IIR::Filter<float> claraBellA[2], claraBellB[2];
};
