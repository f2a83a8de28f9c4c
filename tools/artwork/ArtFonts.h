/*
 * Holds three typefaces read from a folder; isComplete reports whether all three loaded, and jost,
 * bold and medium wrap each in a font of the requested height.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

// The embedded fonts, read from the folder the build fetched them into.
struct ArtFonts
{
    explicit ArtFonts (const juce::File& folder);

    bool isComplete() const { return jostBlack != nullptr && montserratBold != nullptr && montserratMedium != nullptr; }

    juce::Font jost (float height) const { return juce::FontOptions (jostBlack).withHeight (height); }
    juce::Font bold (float height) const { return juce::FontOptions (montserratBold).withHeight (height); }
    juce::Font medium (float height) const { return juce::FontOptions (montserratMedium).withHeight (height); }

    juce::Typeface::Ptr jostBlack, montserratBold, montserratMedium;
};
