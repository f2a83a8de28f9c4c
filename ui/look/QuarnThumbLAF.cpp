/*
 * Draws a vertical slider as a thumb image alone: thumbPosition maps the value's proportion onto
 * the area's height, keeping the thumb inside, and drawLinearSlider draws it there.
 */
#include "ui/look/QuarnThumbLAF.h"

QuarnThumbLAF::QuarnThumbLAF (juce::Image thumbImage, juce::Rectangle<int> thumbBounds)
    : image (std::move (thumbImage))
    , bounds (thumbBounds)
{
}

juce::Point<int> QuarnThumbLAF::thumbPosition (juce::Rectangle<int> area, juce::Rectangle<int> thumb, double p)
{
    const auto halfH = (float)thumb.getHeight() * 0.5f;
    const auto bottom = (float)area.getBottom() - halfH;
    const auto top = (float)area.getY() + halfH;

    // Integer division on purpose: a thumb wider than its area rounds toward zero.
    const auto tx = area.getX() + (area.getWidth() - thumb.getWidth()) / 2 + 3;
    // Proportion 0 puts the thumb's top at the area's bottom less its height, 1 at the area's top;
    // with a 200-pixel area at y 0 and a 40-pixel thumb, 0.5 gives y 80.
    const auto ty = (int)std::round (bottom + (float)p * (top - bottom) - halfH);
    return {tx, ty};
}

void QuarnThumbLAF::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float, float, float,
                                      juce::Slider::SliderStyle, juce::Slider& slider)
{
    if (!image.isValid())
        return;

    const auto p = slider.valueToProportionOfLength (slider.getValue());
    const auto at = thumbPosition ({x, y, width, height}, bounds, p);
    g.drawImageAt (image, at.x, at.y);
}
