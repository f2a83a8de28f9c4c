#pragma once

#include "ui/look/QuarnLookAndFeel.h"

// The filter knobs: the small embedded knob image turned to the slider's angle, or JUCE's own
// rotary slider when the image is missing. The image comes from JUCE's image cache, so every
// instance shares one decoded copy.
class QuarnSmallWhiteKnobLAF : public QuarnLookAndFeel
{
public:
    QuarnSmallWhiteKnobLAF();

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float startAngle,
                           float endAngle, juce::Slider& slider) override;

    const juce::Image& getKnobImage() const noexcept { return image; }

private:
    juce::Image image;
};
