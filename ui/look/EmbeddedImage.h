#pragma once

#include <juce_graphics/juce_graphics.h>

// Decodes one of the images built into the plug-in, by resource name ("QUARN_BG_png"), rescaled
// to the given size at JUCE's default quality when one is given. Null when the resource is
// missing or does not decode.
juce::Image decodeEmbeddedImage (const char* resourceName, int width = 0, int height = 0);
