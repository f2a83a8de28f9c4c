#include "ui/controls/GritBackgroundLayer.h"

#include "ui/common/UiClock.h"
#include "ui/look/UiPalette.h"

GritBackgroundLayer::GritBackgroundLayer()
{
    setOpaque (true);
    setInterceptsMouseClicks (false, false);
}

GritBackgroundLayer::~GritBackgroundLayer()
{
    stopTimer();
}

void GritBackgroundLayer::setImages (const juce::Image& plain, const juce::Image& grit)
{
    backgroundImage = plain;
    gritImage = grit;
    repaint();
}

void GritBackgroundLayer::setGritVisible (bool visible, bool animate)
{
    const auto target = visible ? 1.0f : 0.0f;

    if (!animate)
    {
        stopTimer();
        gritOpacity = target;
        repaint();
        return;
    }

    // While a fade runs, where it is heading decides: Grit switched on and off again before the
    // first tick must fade back out, not carry on to fully shown.
    const auto heading = isTimerRunning() ? fadeTo : gritOpacity;

    if (std::abs (heading - target) < 0.0001f)
        return;

    fadeFrom = gritOpacity;
    fadeTo = target;
    fadeStartMs = UiClock::now();
    fadeDurationMs = 150;
    startTimer (timerMs);
}

void GritBackgroundLayer::timerCallback()
{
    const auto t = UiClock::progress (fadeStartMs, fadeDurationMs);
    gritOpacity = fadeFrom + (fadeTo - fadeFrom) * t;

    if (t >= 1.0f)
        stopTimer();

    repaint();
}

void GritBackgroundLayer::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();

    if (backgroundImage.isValid())
        g.drawImage (backgroundImage, bounds, juce::RectanglePlacement::stretchToFit);
    else
        g.fillAll (UiPalette::backgroundDark);

    if (gritImage.isValid() && gritOpacity > 0.001f)
    {
        juce::Graphics::ScopedSaveState saved (g);
        g.setOpacity (juce::jlimit (0.0f, 1.0f, gritOpacity));
        g.drawImage (gritImage, bounds, juce::RectanglePlacement::stretchToFit);
    }
}
