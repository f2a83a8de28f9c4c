#pragma once

#include "ArtFonts.h"

// The editor's face, 1600 by 960 pixels (the 800 by 480 window at 2x): the plain light print, or
// the dark grit face faded in over it while Grit is on. Both share every edge, so the fade
// changes texture and tint only.
namespace BackgroundArt
{
enum class Face
{
    plain,
    grit
};

juce::Image draw (Face face, const ArtFonts& fonts);
} // namespace BackgroundArt
