/*
 * Passes each mouse event to the button first, then fades the hover amount: up on entering and on
 * a press, down on leaving. A release leaves the fade where it is.
 */
#include "ui/controls/InfoPanelToggleHitbox.h"

InfoPanelToggleHitbox::~InfoPanelToggleHitbox() = default;

void InfoPanelToggleHitbox::mouseEnter (const juce::MouseEvent& e)
{
    juce::TextButton::mouseEnter (e);
    animateHoverTo (1.0f);
}

void InfoPanelToggleHitbox::mouseExit (const juce::MouseEvent& e)
{
    juce::TextButton::mouseExit (e);
    animateHoverTo (0.0f);
}

void InfoPanelToggleHitbox::mouseDown (const juce::MouseEvent& e)
{
    juce::TextButton::mouseDown (e);
    animateHoverTo (1.0f);
}

void InfoPanelToggleHitbox::mouseUp (const juce::MouseEvent& e)
{
    juce::TextButton::mouseUp (e);
}
