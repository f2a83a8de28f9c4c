#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's base look: JUCE's V4 look with every font request mapped to an embedded typeface.
// Set on the editor (never as the process-wide default), so every child without a look of its
// own inherits it. JUCE asks the default look-and-feel, not this one, when it resolves a font
// without a typeface, so the fonts JUCE's widgets draw with are resolved here too.
class QuarnLookAndFeel : public juce::LookAndFeel_V4
{
public:
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;

    juce::Font getLabelFont (juce::Label& label) override;
    juce::Font getTextButtonFont (juce::TextButton& button, int buttonHeight) override;
    juce::Font getPopupMenuFont() override;
};
