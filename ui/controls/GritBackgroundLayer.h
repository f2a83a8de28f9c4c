#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's background: the plain face, with the grit face faded over it while the Grit stage
// is on. It lies behind every other child and never takes a click.
class GritBackgroundLayer : public juce::Component, public juce::Timer
{
public:
    static constexpr int timerMs = 16;

    GritBackgroundLayer();
    ~GritBackgroundLayer() override;

    void setImages (const juce::Image& plain, const juce::Image& grit);

    // Fades the grit face in or out over 150 ms, or shows the end state at once.
    void setGritVisible (bool visible, bool animate);

    float getGritOpacity() const noexcept { return gritOpacity; }

    void paint (juce::Graphics& g) override;
    void timerCallback() override;

private:
    juce::Image backgroundImage, gritImage;
    float gritOpacity = 0.0f;
    float fadeFrom = 0.0f;
    float fadeTo = 0.0f;
    juce::uint32 fadeStartMs = 0;
    int fadeDurationMs = 150;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GritBackgroundLayer)
};
