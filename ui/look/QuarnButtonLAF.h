#pragma once

#include "ui/look/QuarnLookAndFeel.h"

// The character buttons: a rounded fill and the lower-case caption in Montserrat Medium. An
// animated button supplies its own colours; any other button is coloured by its state.
class QuarnButtonLAF : public QuarnLookAndFeel
{
public:
    // The fill and text colours of a button that does not animate its own.
    static juce::Colour fillFor (const juce::Button& button, bool highlighted, bool down);
    static juce::Colour textFor (const juce::Button& button, bool highlighted, bool down);

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down) override;
};
