#pragma once

#include "ui/look/EmbeddedImage.h"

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
    // Faces that may still be decoding: a paint waits only for the face it shows.
    void setImages (EmbeddedImageFuture plain, EmbeddedImageFuture grit);

    // Fades the grit face in or out over 150 ms, or shows the end state at once.
    void setGritVisible (bool visible, bool animate);

    float getGritOpacity() const noexcept { return gritOpacity; }

    void paint (juce::Graphics& g) override;
    void timerCallback() override;

private:
    // A face resampled once to the pixels it covers: the meters repaint many times a second over
    // the background, and copying pixels costs far less than stretching 1600 by 960 again. Kept
    // without alpha, as the face is, so that it blends at any opacity exactly as the stretched face
    // did; the edges the stretched face covers only in part are still stretched at each paint.
    struct ScaledFace
    {
        ScaledFace() = default;
        explicit ScaledFace (const juce::Image& face)
            : source (face)
        {
        }

        juce::Image source, scaled;
        juce::Rectangle<int> covered;
        int width = 0, height = 0;
        float scale = 0.0f;

        void update (int w, int h, float pixelScale);
    };

    void adopt (const juce::Image& plain, const juce::Image& grit);
    static void drawFace (juce::Graphics& g, ScaledFace& face, juce::Rectangle<int> bounds);

    juce::Image backgroundImage, gritImage;
    EmbeddedImageFuture pendingBackground, pendingGrit;
    ScaledFace scaledBackground, scaledGrit;
    float gritOpacity = 0.0f;
    float fadeFrom = 0.0f;
    float fadeTo = 0.0f;
    juce::uint32 fadeStartMs = 0;
    int fadeDurationMs = 150;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GritBackgroundLayer)
};
