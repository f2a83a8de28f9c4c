/*
 * Shared dialog helpers. Labels and buttons get a common look and are added to their parent
 * already visible. The header pairs the brand text with a title, its width measured so the title
 * starts right after the brand. Button positions follow from the constants in the header.
 */
#include "ui/dialogs/DialogStyle.h"

#include "ui/look/UiFonts.h"
#include "ui/look/UiPalette.h"

namespace TamDialog
{
int measureTextWidth (const juce::String& text, const juce::Font& font)
{
    juce::GlyphArrangement glyphs;
    // The huge width keeps the line from being curtailed. Whitespace is included in the bounds, so
    // trailing spaces in a text count toward its width.
    glyphs.addCurtailedLineOfText (font, text, 0.0f, 0.0f, 1.0e10f, false);
    return (int)std::ceil (glyphs.getBoundingBox (0, -1, true).getWidth());
}

void styleLabel (juce::Component& parent, juce::Label& label, const juce::String& text, const juce::Font& font,
                 juce::Colour colour, juce::Justification justification)
{
    label.setText (text, juce::dontSendNotification);
    label.setFont (font);
    label.setColour (juce::Label::textColourId, colour);
    label.setJustificationType (justification);
    // Adding the label here means styling a control is enough to show it.
    parent.addAndMakeVisible (label);
}

void styleDialogButton (juce::Component& parent, BarButton& button, const juce::String& text)
{
    button.setButtonText (text);
    button.setForceLightText (true);
    button.setFilledStyle();
    button.setHoverColour (UiPalette::accentMagenta);
    button.setCornerRadius (12.0f);
    button.setFont (UiFonts::medium (15.0f));
    parent.addAndMakeVisible (button);
}

void addHeader (juce::Component& parent, juce::Label& brandLabel, juce::Label& titleLabel, const juce::String& title)
{
    styleLabel (parent, brandLabel, brandText, UiFonts::bold (16.0f), UiPalette::textCream,
                juce::Justification::centredLeft);
    styleLabel (parent, titleLabel, title, UiFonts::medium (16.0f), UiPalette::textCream,
                juce::Justification::centredLeft);
}

void layoutHeader (juce::Label& brandLabel, juce::Label& titleLabel, int width, int t)
{
    // 12 px margins on each side, and a row t - 12 tall starting 6 px down. Capping the brand at
    // inner keeps the title's width, inner - b, at zero or more.
    const auto inner = juce::jmax (width - 24, 0);
    const auto row = juce::jmax (t - 12, 0);
    const auto b = juce::jmin (measureTextWidth (brandLabel.getText(), UiFonts::bold (16.0f)), inner);
    brandLabel.setBounds (12, 6, b, row);
    titleLabel.setBounds (12 + b, 6, inner - b, row);
}

void layoutButtonPair (BarButton& confirmButton, BarButton& cancelButton, int width, int height)
{
    // For a width of 480, x = (480 - 276) / 2 = 102, putting cancel at 250. Both buttons sit 44 px
    // above the bottom.
    const auto x = (width - (2 * buttonWidth + buttonGap)) / 2;
    confirmButton.setBounds (x, height - buttonBottom, buttonWidth, buttonHeight);
    cancelButton.setBounds (x + buttonWidth + buttonGap, height - buttonBottom, buttonWidth, buttonHeight);
}
} // namespace TamDialog
