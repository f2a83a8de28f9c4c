#pragma once

#include <juce_graphics/juce_graphics.h>

// Blurs an image in place with the StackBlur algorithm: a running weighted sum over a stack of
// 2 * radius + 1 pixels, one pass along the rows and one down the columns, edge pixels repeated
// beyond the border. Every channel of the format is blurred (premultiplied ARGB stays valid), and
// the cost does not grow with the radius. The radius is clamped to 2..254.
void stackBlur (juce::Image& image, int radius);
