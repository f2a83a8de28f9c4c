#pragma once

#include <juce_graphics/juce_graphics.h>

// Which corners of a button or overlay are rounded, and how much. A flash over a button copies the
// button's corners so the two shapes match.
struct CornerSpec
{
    float radius = 12.0f;
    bool topLeft = true;
    bool topRight = true;
    bool bottomLeft = true;
    bool bottomRight = true;

    // Every corner rounded by the radius, or none when it is 0.
    static CornerSpec uniform (float r) noexcept
    {
        const auto rounded = r > 0.0f;
        return {r, rounded, rounded, rounded, rounded};
    }

    bool anyRounded() const noexcept { return radius > 0.0f && (topLeft || topRight || bottomLeft || bottomRight); }
    bool allRounded() const noexcept { return radius > 0.0f && topLeft && topRight && bottomLeft && bottomRight; }
};

// Fills the area in the current colour with these corners; square where nothing is rounded.
void fillCornerShape (juce::Graphics& g, juce::Rectangle<float> area, const CornerSpec& corners);

// Strokes the outline of the same shape.
void strokeCornerShape (juce::Graphics& g, juce::Rectangle<float> area, const CornerSpec& corners, float thickness);
