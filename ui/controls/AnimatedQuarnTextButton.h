#pragma once

#include "ui/common/UiTicker.h"
#include "ui/look/AnimatedButtonColours.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>

// A character stage switch ("warm", "grit", ...): whenever its toggle or hover state changes,
// its fill and text colours glide to the new state's over 150 ms. QuarnButtonLAF draws it in the
// colours it reports. Ticked for its whole life, since the mouse can arrive at any time.
class AnimatedQuarnTextButton : public juce::TextButton, public TamUiTicker::Client, public AnimatedButtonColours
{
public:
    static constexpr int blendMs = 150;

    explicit AnimatedQuarnTextButton (const juce::String& name);
    ~AnimatedQuarnTextButton() override;

    // The (fill, text) colours of the button's present state.
    std::pair<juce::Colour, juce::Colour> computeTargetColours() const;

    juce::Colour getCurrentFillColour() const override { return currentFill; }
    juce::Colour getCurrentTextColour() const override { return currentText; }
    bool isBlending() const noexcept { return blending; }

    void tick() override;

private:
    juce::Colour currentFill, currentText;
    juce::Colour startFill, startText;
    juce::Colour targetFill, targetText;
    juce::uint32 blendStartMs = 0;
    bool blending = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AnimatedQuarnTextButton)
};
