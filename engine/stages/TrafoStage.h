#pragma once

#include <juce_dsp/juce_dsp.h>

// Trafo: a low shelf modulated by two slow LFOs, with a short tail after it is switched off.
struct TrafoStage
{
    void prepare (double sampleRate, int numChannels, int maxBlockSize) {}
    void reset() {}

    juce::dsp::IIR::Filter<float> trafoShelf[2];
    juce::dsp::Oscillator<float> trafoLfoA, trafoLfoB;
    int trafoTailSamples = 0;
};
