#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// A choice parameter whose typed text is one of its choice names or refused. The framework's
// reading matches names only in their exact letter case and reads every other text as the first
// choice, which for the limiter mode is "Off"; a refused text reads as NaN here, which the
// wrapper tells the host. A number is refused too: whether "1" counts from 0 or from 1 is a guess,
// and a wrong one silently switches the safety limiter.
class ChoiceParameter : public juce::AudioParameterChoice
{
public:
    using juce::AudioParameterChoice::AudioParameterChoice;

    // The index of the choice the text names in any letter case, blanks around it aside; -1 for
    // every other text.
    static int indexFromText (const juce::StringArray& choices, const juce::String& text);

    float getValueForText (const juce::String& text) const override;
};
