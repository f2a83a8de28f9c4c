/*
 * Loads three typefaces from font files in one folder; a file that is missing, unreadable or empty
 * leaves its typeface null.
 */
#include "ArtFonts.h"

namespace
{
juce::Typeface::Ptr load (const juce::File& file)
{
    juce::MemoryBlock data;

    if (!file.loadFileAsData (data) || data.isEmpty())
        return {};

    return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
}
} // namespace

ArtFonts::ArtFonts (const juce::File& folder)
    : jostBlack (load (folder.getChildFile ("JostBlack.ttf")))
    , montserratBold (load (folder.getChildFile ("MontserratBold.ttf")))
    , montserratMedium (load (folder.getChildFile ("MontserratMedium.ttf")))
{
}
