#pragma once

#include <juce_graphics/juce_graphics.h>

// The editor's type: four typefaces made from the embedded font files, the font makers the
// widgets call, and the resolver every look-and-feel of the editor maps font requests through.
// No text of the editor is drawn in a system font.
namespace UiFonts
{
const juce::String& montserratName();
const juce::String& jostName();

// Each made once, on first use; null when the embedded file cannot be read.
juce::Typeface::Ptr montserratMediumTypeface();
juce::Typeface::Ptr montserratBoldTypeface();
juce::Typeface::Ptr montserratLightTypeface();
juce::Typeface::Ptr jostBlackTypeface();

// Fonts carry their typeface, so they draw the same whatever look-and-feel is consulted.
juce::Font medium (float height);
juce::Font bold (float height);
juce::Font jost (float height);
juce::Font mediumWithFallback (float height);

// The embedded typeface for any font request, by its family name: Montserrat (Light when the
// name says so, else Bold or Medium by the font's style), Jost Black, or Montserrat Medium
// for anything else.
juce::Typeface::Ptr typefaceForFont (const juce::Font& font);

// What the editor's look-and-feels answer for a font: the resolver's typeface, else Montserrat
// Medium; null only when no embedded typeface could be made (JUCE's lookup applies then).
juce::Typeface::Ptr typefaceForLookAndFeel (const juce::Font& font);

// The same height and style in the typeface the resolver picks: for fonts that reach us from
// JUCE's widgets without a typeface of their own.
juce::Font embedded (const juce::Font& font);
} // namespace UiFonts
