#pragma once

#include <juce_graphics/juce_graphics.h>

// A fader cap seen from the front: a rounded body lit from above, grip ridges, and an index line
// across its exact middle (the fader's value), on a transparent background.
namespace ThumbArt
{
enum class Finish
{
    white,
    pink
};

juce::Image draw (int width, int height, Finish finish);
} // namespace ThumbArt
