/*
 * Loads the knob image once in the constructor and, on each paint, turns it with KnobImage or
 * hands the whole call to V4's rotary slider.
 */
#include "ui/look/QuarnSmallWhiteKnobLAF.h"

#include "ui/look/KnobImage.h"

#include "BinaryData.h"

QuarnSmallWhiteKnobLAF::QuarnSmallWhiteKnobLAF()
    : image (juce::ImageCache::getFromMemory (BinaryData::PHAT_KNOB_WHITE_png, BinaryData::PHAT_KNOB_WHITE_pngSize))
{
}

void QuarnSmallWhiteKnobLAF::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                               float startAngle, float endAngle, juce::Slider& slider)
{
    // False means the image is null or empty, as when the embedded resource fails to decode.
    if (!KnobImage::draw (g, image, {x, y, width, height}, sliderPos, startAngle, endAngle))
        juce::LookAndFeel_V4::drawRotarySlider (g, x, y, width, height, sliderPos, startAngle, endAngle, slider);
}
