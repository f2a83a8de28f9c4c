/*
 * Darkens the hit box as it is hovered: drawButtonBackground takes a hover amount, from the
 * control's own fade when it has one, and tintAlpha turns it into the alpha of a rounded dark
 * fill.
 */
#include "ui/look/HalvexHitboxLNF.h"

#include "ui/look/HoverAmount.h"
#include "ui/look/UiPalette.h"

juce::uint8 HalvexHitboxLNF::tintAlpha (float hoverAmount)
{
    if (hoverAmount <= 0.001f)
        return 0;

    // Full hover gives 255 × 0.8, rounded to 204.
    const auto alpha = hoverAmount * 0.8f;

    if (alpha >= 1.0f)
        return 255;

    return (juce::uint8)juce::roundToInt (255.0f * alpha);
}

void HalvexHitboxLNF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                            bool highlighted, bool down)
{
    float amount = 0.0f;

    if (const auto* hover = dynamic_cast<const HoverAmount*> (&button))
        amount = hover->getHoverAmount();
    else if (highlighted || down)
        amount = 1.0f;

    if (amount <= 0.001f)
        return;

    g.setColour (UiPalette::backgroundDark.withAlpha (tintAlpha (amount)));
    g.fillRoundedRectangle (button.getLocalBounds().toFloat(), 12.0f);
}
