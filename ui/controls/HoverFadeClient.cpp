/*
 * Runs the hover fade. animateHoverTo records where the amount stands, the clamped target and the
 * start time, and joins the ticker. Each tick eases the amount along smoothstep and leaves the
 * ticker once progress reaches 1.
 */
#include "ui/controls/HoverFadeClient.h"

#include "ui/common/Smoothstep.h"
#include "ui/common/UiClock.h"

void HoverFadeClient::animateHoverTo (float target)
{
    hoverStart = hoverAmount;
    hoverTarget = juce::jlimit (0.0f, 1.0f, target);
    hoverStartMs = UiClock::now();

    if (!tickerRegistered)
    {
        tickerRegistered = true;
        ticker->addClient (this);
    }
}

void HoverFadeClient::tick()
{
    if (!tickerRegistered)
        return;

    const auto t = UiClock::progress (hoverStartMs, durationMs);
    hoverAmount = hoverStart + (hoverTarget - hoverStart) * smoothstep (t);

    if (t >= 1.0f)
    {
        tickerRegistered = false;
        ticker->removeClient (this);
    }

    hoverFadeStepped();
}
