/*
 * Animates the overlay's alpha with a two-phase state machine on its own timer. Phase 0 fades from
 * startAlpha up to peakAlpha over fadeInMs, and phase 1 fades from startAlpha down to zero over
 * fadeOutMs. flash runs both phases and repeats them, fadeInAndHold stops after phase 0 and stays
 * visible, and fadeOut enters phase 1 directly. The end of phase 1, unless a flash repeat follows,
 * stops the timer and hides the overlay. It never takes mouse clicks.
 */
#include "ui/controls/EphemeralOverlay.h"

namespace
{
constexpr float secondsPerTick = 1.0f / 60.0f;

float fadeProgress (float elapsedSeconds, int durationMs)
{
    // Durations below 1 ms count as 1 ms, so a zero duration completes on the first tick; a 300 ms
    // fade takes about 18 ticks of 1/60 s.
    return juce::jlimit (0.0f, 1.0f, elapsedSeconds / ((float)juce::jmax (durationMs, 1) / 1000.0f));
}
} // namespace

EphemeralOverlay::EphemeralOverlay()
{
    setInterceptsMouseClicks (false, false);
    setVisible (false);
    setAlpha (0.0f);
}

EphemeralOverlay::~EphemeralOverlay()
{
    stopTimer();
}

void EphemeralOverlay::setFillColour (juce::Colour colour)
{
    fillColour = colour;
    repaint();
}

void EphemeralOverlay::setCornerRadius (float radius)
{
    corners = CornerSpec::uniform (radius);
    repaint();
}

void EphemeralOverlay::setCornerRadius (float radius, bool topLeft, bool topRight, bool bottomLeft, bool bottomRight)
{
    corners = {radius, topLeft, topRight, bottomLeft, bottomRight};
    repaint();
}

void EphemeralOverlay::flash (int inMs, int outMs, float peak, int repeats)
{
    fadeMode = flashMode;
    fadeInMs = inMs;
    fadeOutMs = outMs;
    peakAlpha = peak;
    startAlpha = 0.0f;
    elapsedSeconds = 0.0f;
    phase = 0;
    repeatsLeft = repeats;
    setAlpha (0.0f);
    setVisible (true);
    // Raised without taking focus so the flash sits above its siblings while keyboard focus stays
    // where it was.
    toFront (false);
    startTimer (timerMs);
}

void EphemeralOverlay::fadeInAndHold (int durationMs, float peak)
{
    fadeMode = fadeInAndHoldMode;
    fadeInMs = durationMs;
    fadeOutMs = 0;
    peakAlpha = peak;
    // Starts from the alpha on screen, so calling it during a fade-out turns back without a jump.
    startAlpha = getAlpha();
    elapsedSeconds = 0.0f;
    phase = 0;
    toFront (false);
    setVisible (true);
    startTimer (timerMs);
}

void EphemeralOverlay::fadeOut (int durationMs)
{
    fadeOutMs = durationMs;
    startAlpha = getAlpha();

    // A hidden or already transparent overlay hides at once instead of running a fade from zero.
    if (isVisible() && startAlpha > 0.001f)
    {
        fadeMode = fadeOutMode;
        elapsedSeconds = 0.0f;
        phase = 1;
        startTimer (timerMs);
        return;
    }

    stopTimer();
    setAlpha (0.0f);
    setVisible (false);
}

void EphemeralOverlay::timerCallback()
{
    elapsedSeconds += secondsPerTick;

    if (phase == 0)
    {
        const auto t = fadeProgress (elapsedSeconds, fadeInMs);
        setAlpha (startAlpha + (peakAlpha - startAlpha) * t);

        if (t >= 1.0f)
        {
            if (fadeMode == flashMode)
            {
                // The fade-out of a flash starts from the peak just reached.
                startAlpha = peakAlpha;
                phase = 1;
                elapsedSeconds = 0.0f;
            }
            else
            {
                stopTimer();
            }
        }
    }
    else
    {
        const auto t = fadeProgress (elapsedSeconds, fadeOutMs);
        setAlpha ((1.0f - t) * startAlpha);

        if (t >= 1.0f)
        {
            // Counts down once per completed flash: repeats 3 flashes three times, and 0 or 1 drop
            // to zero or below after the first.
            --repeatsLeft;

            if (fadeMode == flashMode && repeatsLeft > 0)
            {
                elapsedSeconds = 0.0f;
                phase = 0;
                startAlpha = 0.0f;
                setAlpha (0.0f);
                setVisible (true);
            }
            else
            {
                stopTimer();
                setVisible (false);
            }
        }
    }

    repaint();
}

void EphemeralOverlay::paint (juce::Graphics& g)
{
    g.setColour (fillColour);
    fillCornerShape (g, getLocalBounds().toFloat(), corners);
}
