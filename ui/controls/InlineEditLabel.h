#pragma once

#include "ui/controls/InteractiveSlider.h"

// The knob's value entry: a borderless label across the middle of the knob whose editor opens at
// once. Return applies the text; Escape and loss of focus discard it. Its slider creates it on a
// double-click and destroys it when the editor closes.
class InteractiveSlider::InlineEditLabel : public juce::Label
{
public:
    InlineEditLabel();
    ~InlineEditLabel() override;

    juce::Colour textColour;
    float fontHeight = 26.0f;
    juce::String fontFamily;
    int fontStyle = juce::Font::bold;

protected:
    juce::TextEditor* createEditorComponent() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InlineEditLabel)
};
