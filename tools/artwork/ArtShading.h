#pragma once

#include <juce_graphics/juce_graphics.h>

// The few lighting effects the artwork is built from. Every function draws in the graphics
// context's logical coordinates; `scale` is how many image pixels one logical pixel covers, so
// blurred shapes are rendered at the image's own resolution.
namespace ArtShading
{
// A blurred copy of the shape, offset, in the colour.
void softShadow (juce::Graphics& g, const juce::Path& shape, juce::Colour colour, float blur, juce::Point<float> offset,
                 float scale);

// Shadow cast inside the shape by its own rim, as in a hole: strongest under the upper edge.
void innerShadow (juce::Graphics& g, const juce::Path& shape, juce::Colour colour, float blur,
                  juce::Point<float> offset, float scale);

// Adds seeded luminance grain of up to +-amount levels to every pixel inside the area (image
// pixels); alpha is untouched.
void addGrain (juce::Image& image, juce::Rectangle<int> area, int amount, juce::int64 seed);

// A recessed well in a face: darker inside, shadowed under its upper rim, a fine highlight
// along its lower rim.
struct WellColours
{
    juce::Colour top, bottom, innerShadow, upperRim, lowerRim;
};

void drawWell (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius, const WellColours& colours,
               float scale);
} // namespace ArtShading
