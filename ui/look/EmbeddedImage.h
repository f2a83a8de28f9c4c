#pragma once

#include <juce_graphics/juce_graphics.h>

#include <initializer_list>
#include <vector>

// Decodes one of the images built into the plug-in, by resource name ("QUARN_BG_png"), rescaled
// to the given size at JUCE's default quality when one is given. Null when the resource is
// missing or does not decode.
juce::Image decodeEmbeddedImage (const char* resourceName, int width = 0, int height = 0);

struct EmbeddedImageRequest
{
    const char* resourceName;
    int width = 0, height = 0;
};

// The same images decoded once per process and shared by every caller, in the order asked for:
// the ones not decoded yet are decoded side by side, each on a thread of its own. Their pixels
// are shared, so nobody may draw into them.
std::vector<juce::Image> sharedEmbeddedImages (std::initializer_list<EmbeddedImageRequest> requests);
