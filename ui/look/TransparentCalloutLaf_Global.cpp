/*
 * Resolves this look's fonts to the embedded typefaces, deferring to the base look's lookup only
 * when none could be made.
 */
#include "ui/look/TransparentCalloutLaf_Global.h"

#include "ui/look/UiFonts.h"

juce::Typeface::Ptr TransparentCalloutLaf_Global::getTypefaceForFont (const juce::Font& font)
{
    if (auto typeface = UiFonts::typefaceForLookAndFeel (font))
        return typeface;

    return TamGlobalLNF::getTypefaceForFont (font);
}

juce::Font TransparentCalloutLaf_Global::getPopupMenuFont()
{
    return UiFonts::embedded (TamGlobalLNF::getPopupMenuFont());
}
