#include "ui/look/EmbeddedImage.h"

#include "BinaryData.h"

juce::Image decodeEmbeddedImage (const char* resourceName, int width, int height)
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource (resourceName, size);

    if (data == nullptr || size <= 0)
        return {};

    auto image = juce::ImageFileFormat::loadFrom (data, (size_t)size);

    if (image.isValid() && width > 0 && height > 0)
        return image.rescaled (width, height);

    return image;
}
