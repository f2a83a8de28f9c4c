#pragma once

#include <juce_graphics/juce_graphics.h>

// A white knob seen from above, its pointer straight up, on a transparent square. Every shading
// is centred on the knob, so it still looks lit from above when the editor turns the image.
namespace KnobArt
{
juce::Image draw (int size);
}
