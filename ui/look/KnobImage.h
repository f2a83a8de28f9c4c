#pragma once

#include <juce_graphics/juce_graphics.h>

// A knob drawn as an image turned by the slider's angle: scaled to the shorter side of the area,
// centred in the longer one. The image's pointer points straight up at angle 0.
namespace KnobImage
{
juce::AffineTransform transform (const juce::Image& image, juce::Rectangle<int> area, float angle);

// Draws nothing and returns false for a null or empty image.
bool draw (juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> area, float sliderPos, float startAngle,
           float endAngle);
} // namespace KnobImage
