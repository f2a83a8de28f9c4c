#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The information panel's hit box over the header's top-left corner: invisible, darkening softly
// while hovered. A control with a hover fade darkens by its hover amount, any other button only
// while highlighted or pressed. No text is drawn.
class HalvexHitboxLNF : public juce::LookAndFeel_V4
{
public:
    // 0.8 of the hover amount as an alpha byte, 0 at or below an amount of 0.001.
    static juce::uint8 tintAlpha (float hoverAmount);

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};
