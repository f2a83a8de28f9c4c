#pragma once

#include <juce_graphics/juce_graphics.h>

// Pixel probes for images the tests paint into.
namespace ImageProbe
{
inline juce::Image canvas (int w, int h, juce::Colour fill = juce::Colours::transparentBlack)
{
    juce::Image image (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
    image.clear (image.getBounds(), fill);
    return image;
}

// Brightness 0..255 of one pixel.
inline int level (const juce::Image& image, int x, int y)
{
    return juce::roundToInt (image.getPixelAt (x, y).getPerceivedBrightness() * 255.0f);
}

inline int alpha (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getAlpha();
}

// The mean brightness over an area.
inline double meanLevel (const juce::Image& image, juce::Rectangle<int> area)
{
    double sum = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            sum += image.getPixelAt (x, y).getPerceivedBrightness() * 255.0;
    return sum / juce::jmax (1, area.getWidth() * area.getHeight());
}

// How far apart the brightest and darkest 8 by 8 blocks of an area are: grain averages out,
// print and edges do not.
inline double blockSpread (const juce::Image& image, juce::Rectangle<int> area)
{
    double lowest = 255.0, highest = 0.0;
    for (int y = area.getY(); y + 8 <= area.getBottom(); y += 8)
        for (int x = area.getX(); x + 8 <= area.getRight(); x += 8)
        {
            const auto mean = meanLevel (image, {x, y, 8, 8});
            lowest = juce::jmin (lowest, mean);
            highest = juce::jmax (highest, mean);
        }
    return highest - lowest;
}

// A fingerprint of every pixel (FNV-1a over alpha, red, green and blue, row by row): two renders
// with the same fingerprint are the same picture. Sixteen hex digits.
inline juce::String pixelHash (const juce::Image& image)
{
    juce::uint64 hash = 0xcbf29ce484222325ull;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            for (const auto byte : {c.getAlpha(), c.getRed(), c.getGreen(), c.getBlue()})
                hash = (hash ^ byte) * 0x100000001b3ull;
        }
    return juce::String::toHexString ((juce::int64)hash).paddedLeft ('0', 16);
}
} // namespace ImageProbe
