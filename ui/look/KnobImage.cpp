/*
 * Draws a knob image turned about its own centre: transform rotates, scales and centres it, and
 * draw turns the slider position into an angle first.
 */
#include "ui/look/KnobImage.h"

juce::AffineTransform KnobImage::transform (const juce::Image& image, juce::Rectangle<int> area, float angle)
{
    const auto iw = (float)image.getWidth(), ih = (float)image.getHeight();
    // The smaller ratio keeps the whole image inside the area; a 100 by 100 image in a 200 by 80
    // area scales by 0.8 and is offset 60 pixels across.
    const auto s = juce::jmin ((float)area.getHeight() / ih, (float)area.getWidth() / iw);

    return juce::AffineTransform::rotation (angle, iw * 0.5f, ih * 0.5f)
        .scaled (s)
        .translated ((float)area.getX() + ((float)area.getWidth() - s * iw) * 0.5f,
                     (float)area.getY() + ((float)area.getHeight() - s * ih) * 0.5f);
}

bool KnobImage::draw (juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> area, float sliderPos,
                      float startAngle, float endAngle)
{
    if (image.isNull() || image.getWidth() < 1 || image.getHeight() < 1)
        return false;

    const auto angle = startAngle + sliderPos * (endAngle - startAngle);
    g.drawImageTransformed (image, transform (image, area, angle));
    return true;
}
