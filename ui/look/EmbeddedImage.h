#pragma once

#include <juce_graphics/juce_graphics.h>

#include <future>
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

// An embedded image that may still be decoding on a thread of its own; get() waits for it.
using EmbeddedImageFuture = std::shared_future<juce::Image>;

// The same images decoded once per process and shared by every caller. Pixels are shared, so
// nobody may draw into them. The first asking for an image starts its decoding on a thread of its
// own, so several decode side by side.
EmbeddedImageFuture sharedEmbeddedImageSoon (EmbeddedImageRequest request);

// As above, waiting for all of them; in the order asked for.
std::vector<juce::Image> sharedEmbeddedImages (std::initializer_list<EmbeddedImageRequest> requests);
