/*
 * Glides the button's fill and text colours between states on the shared ticker. Each tick
 * recomputes the target pair for the present toggle and hover state. A new target restarts a 150
 * ms smoothstep blend from the colours currently shown. During a blend, every tick interpolates
 * the current pair, which the look-and-feel reads through the getters, and repaints.
 */
#include "ui/controls/AnimatedQuarnTextButton.h"

#include "ui/common/Smoothstep.h"
#include "ui/common/UiClock.h"
#include "ui/look/UiPalette.h"

AnimatedQuarnTextButton::AnimatedQuarnTextButton (const juce::String& name)
    : juce::TextButton (name)
{
    // Starts settled, with start, current and target all equal, so no blend runs until the state
    // first changes.
    std::tie (targetFill, targetText) = computeTargetColours();
    currentFill = startFill = targetFill;
    currentText = startText = targetText;
    ticker->addClient (this);
}

AnimatedQuarnTextButton::~AnimatedQuarnTextButton() = default;

std::pair<juce::Colour, juce::Colour> AnimatedQuarnTextButton::computeTargetColours() const
{
    const auto active = isMouseOver (true) || getState() == juce::Button::buttonDown;

    if (getToggleState())
        return active ? std::pair (juce::Colours::white, UiPalette::accentPink)
                      : std::pair (UiPalette::accentPink, juce::Colours::white);

    return active ? std::pair (juce::Colours::white, UiPalette::backgroundDark)
                  : std::pair (UiPalette::controlFill, UiPalette::textMuted);
}

void AnimatedQuarnTextButton::tick()
{
    const auto [fill, textColour] = computeTargetColours();

    if (fill != targetFill || textColour != targetText)
    {
        // A change midway starts again from the colours on screen now.
        startFill = currentFill;
        startText = currentText;
        targetFill = fill;
        targetText = textColour;
        blendStartMs = UiClock::now();
        blending = true;
    }

    if (!blending)
        return;

    // Progress runs from 0 to 1 over blendMs and is eased before mixing: t 0.5 gives s 0.5, while
    // t 0.25 gives about 0.16, so the change starts slowly.
    const auto t = UiClock::progress (blendStartMs, blendMs);
    const auto s = smoothstep (t);
    currentFill = startFill.interpolatedWith (targetFill, s);
    currentText = startText.interpolatedWith (targetText, s);

    // Snaps to the exact target so interpolation rounding leaves no residue, then clears the flag
    // so later ticks return before repainting.
    if (t >= 1.0f)
    {
        currentFill = targetFill;
        currentText = targetText;
        blending = false;
    }

    repaint();
}
