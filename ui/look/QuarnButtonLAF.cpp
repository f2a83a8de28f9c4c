/*
 * Draws the character buttons' fill and caption; both methods first ask whether the button
 * animates its own colours, and otherwise fall back to fillFor and textFor, which read its hover,
 * press and toggle state.
 */
#include "ui/look/QuarnButtonLAF.h"

#include "ui/look/AnimatedButtonColours.h"
#include "ui/look/UiFonts.h"
#include "ui/look/UiPalette.h"

juce::Colour QuarnButtonLAF::fillFor (const juce::Button& button, bool highlighted, bool down)
{
    // isMouseOver (true) also counts the mouse over a child, and any hover or press turns the fill
    // white whatever the toggle.
    if (highlighted || down || button.isMouseOver (true))
        return juce::Colours::white;

    return button.getToggleState() ? UiPalette::accentPink : UiPalette::controlFill;
}

juce::Colour QuarnButtonLAF::textFor (const juce::Button& button, bool highlighted, bool down)
{
    // The text also counts the button's own down state, not only the flag passed in.
    const auto active =
        highlighted || down || button.isMouseOver (true) || button.getState() == juce::Button::buttonDown;

    // Against the white active fill, a toggled button shows pink text when active and white at
    // rest; an untoggled one dark when active and muted at rest.
    if (button.getToggleState())
        return active ? UiPalette::accentPink : juce::Colours::white;

    return active ? UiPalette::backgroundDark : UiPalette::textMuted;
}

void QuarnButtonLAF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                           bool highlighted, bool down)
{
    const auto* animated = dynamic_cast<const AnimatedButtonColours*> (&button);
    g.setColour (animated != nullptr ? animated->getCurrentFillColour() : fillFor (button, highlighted, down));
    g.fillRoundedRectangle (1.0f, 1.0f, (float)juce::jmax (button.getWidth() - 2, 0),
                            (float)juce::jmax (button.getHeight() - 2, 0), 12.0f);
}

void QuarnButtonLAF::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down)
{
    const auto* animated = dynamic_cast<const AnimatedButtonColours*> (&button);
    g.setColour (animated != nullptr ? animated->getCurrentTextColour() : textFor (button, highlighted, down));
    g.setFont (UiFonts::medium (18.0f));
    g.drawFittedText (button.getButtonText().toLowerCase(),
                      {6, 1, juce::jmax (button.getWidth() - 12, 0), juce::jmax (button.getHeight() - 4, 0)},
                      juce::Justification::centred, 1);
}
