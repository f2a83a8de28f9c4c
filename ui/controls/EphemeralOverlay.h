#pragma once

#include "ui/controls/Corners.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A translucent rounded layer laid over another component for a moment: a click, preset or slot
// flash, or, held at a fixed strength, the bypass dimmer. Its strength is the component's alpha.
// Each tick of its own 16 ms timer advances a fixed 1/60 s, so a fade lasts a whole number of
// ticks whatever the timer's jitter.
class EphemeralOverlay : public juce::Component, public juce::Timer
{
public:
    enum FadeMode
    {
        flashMode = 0,
        fadeInAndHoldMode = 1,
        fadeOutMode = 2
    };

    static constexpr int timerMs = 16;

    EphemeralOverlay();
    ~EphemeralOverlay() override;

    void setFillColour (juce::Colour colour);
    void setCornerRadius (float radius);
    void setCornerRadius (float radius, bool topLeft, bool topRight, bool bottomLeft, bool bottomRight);

    // Fades in to the peak and out again, `repeats` times (0 and 1 both flash once).
    void flash (int fadeInMs, int fadeOutMs, float peakAlpha, int repeats);
    // Fades from the alpha it has now to the peak and stays there.
    void fadeInAndHold (int durationMs, float peakAlpha);
    // Fades from the alpha it has now to nothing, then hides; hides at once when nothing shows.
    void fadeOut (int durationMs);

    const CornerSpec& getCorners() const noexcept { return corners; }
    juce::Colour getFillColour() const noexcept { return fillColour; }

    void paint (juce::Graphics& g) override;
    void timerCallback() override;

private:
    int fadeMode = flashMode;
    int fadeInMs = 50;
    int fadeOutMs = 300;
    float peakAlpha = 0.2f;
    float startAlpha = 0.0f;
    float elapsedSeconds = 0.0f;
    int phase = 0;
    int repeatsLeft = 0;
    CornerSpec corners;
    juce::Colour fillColour = juce::Colours::white.withAlpha ((juce::uint8)0x33);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EphemeralOverlay)
};
