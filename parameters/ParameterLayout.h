#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The sixteen automatable parameters, in their four groups and host order.
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
