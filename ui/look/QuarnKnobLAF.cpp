/*
 * Draws the release knob from the image given at construction; a null or empty image leaves the
 * slider undrawn, as draw's result is ignored.
 */
#include "ui/look/QuarnKnobLAF.h"

#include "ui/look/KnobImage.h"

QuarnKnobLAF::QuarnKnobLAF (juce::Image knobImage)
    : image (std::move (knobImage))
{
}

void QuarnKnobLAF::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                     float startAngle, float endAngle, juce::Slider&)
{
    KnobImage::draw (g, image, {x, y, width, height}, sliderPos, startAngle, endAngle);
}
