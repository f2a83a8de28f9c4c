#pragma once

#include "ui/look/QuarnLookAndFeel.h"

// The release knob: the knob image turned to the slider's angle, nothing else (no track, no arc).
class QuarnKnobLAF : public QuarnLookAndFeel
{
public:
    explicit QuarnKnobLAF (juce::Image knobImage);

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float startAngle,
                           float endAngle, juce::Slider& slider) override;

private:
    juce::Image image;
};
