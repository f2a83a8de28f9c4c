#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

// An on/off parameter whose typed text is either one of its words or refused. The framework's
// reading takes any text, and reads what is no word and no number as Off ("maybe", ""), telling
// the host it worked; a refused text reads as NaN here, which the wrapper tells the host.
class SwitchParameter : public juce::AudioParameterBool
{
public:
    using juce::AudioParameterBool::AudioParameterBool;

    // "On", "yes", "true" and "Off", "no", "false" in any letter case, blanks around them aside,
    // or a number (read as a host's number entry reads it), whose whole part not 0 means On as
    // the framework has it. Nothing for every other text.
    static std::optional<bool> fromText (const juce::String& text);

    float getValueForText (const juce::String& text) const override;
};
