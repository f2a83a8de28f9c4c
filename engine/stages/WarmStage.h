#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Warm: low shelf, broad bell, gentle top roll-off and a rumble high-pass, per channel.
struct WarmStage
{
    void prepare (double sampleRate, int numChannels) {}
    void reset() {}

    juce::IIRFilter warmShelf[2], warmBell[2], warmLowPass[2], warmHighPass[2];
};
