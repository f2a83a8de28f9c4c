#pragma once

#include <juce_graphics/juce_graphics.h>

// A button that animates its own colours: QuarnButtonLAF draws it in the colours it reports
// instead of working them out from the button's state.
struct AnimatedButtonColours
{
    virtual ~AnimatedButtonColours() = default;
    virtual juce::Colour getCurrentFillColour() const = 0;
    virtual juce::Colour getCurrentTextColour() const = 0;
};
