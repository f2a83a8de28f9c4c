/*
 * Routes fonts to the embedded typefaces: the typeface lookup tries UiFonts first and falls back
 * to the V4 look, and each font getter takes the label's or V4's font and passes it through
 * UiFonts::embedded.
 */
#include "ui/look/QuarnLookAndFeel.h"

#include "ui/look/UiFonts.h"

juce::Typeface::Ptr QuarnLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    if (auto typeface = UiFonts::typefaceForLookAndFeel (font))
        return typeface;

    return juce::LookAndFeel_V4::getTypefaceForFont (font);
}

juce::Font QuarnLookAndFeel::getLabelFont (juce::Label& label)
{
    return UiFonts::embedded (label.getFont());
}

juce::Font QuarnLookAndFeel::getTextButtonFont (juce::TextButton& button, int buttonHeight)
{
    return UiFonts::embedded (juce::LookAndFeel_V4::getTextButtonFont (button, buttonHeight));
}

juce::Font QuarnLookAndFeel::getPopupMenuFont()
{
    return UiFonts::embedded (juce::LookAndFeel_V4::getPopupMenuFont());
}
