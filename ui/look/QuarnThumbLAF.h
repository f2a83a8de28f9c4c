#pragma once

#include "ui/look/QuarnLookAndFeel.h"

// A fader drawn as its thumb image alone: the background image carries the slot, so no track and
// no value fill are painted. Only the size of the thumb bounds is used.
class QuarnThumbLAF : public QuarnLookAndFeel
{
public:
    QuarnThumbLAF (juce::Image thumbImage, juce::Rectangle<int> thumbBounds);

    // Where the thumb's top-left corner goes for a proportion p of the fader's range (0 bottom,
    // 1 top): its bottom edge on the area's bottom at 0, its top edge on the area's top at 1, and
    // 3 pixels right of the centred position.
    static juce::Point<int> thumbPosition (juce::Rectangle<int> area, juce::Rectangle<int> thumb, double p);

    void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider) override;

private:
    juce::Image image;
    juce::Rectangle<int> bounds;
};
