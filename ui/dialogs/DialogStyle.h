#pragma once

#include "ui/controls/BarButton.h"

namespace TamDialog
{
// The width of a text laid out on one line, rounded up to whole pixels.
int measureTextWidth (const juce::String& text, const juce::Font& font);

// What every dialog shares: the maker's name before the title, the label and button looks, and
// the header row across the top of the panel.
inline const juce::String brandText{"Halvex  |"};

void styleLabel (juce::Component& parent, juce::Label& label, const juce::String& text, const juce::Font& font,
                 juce::Colour colour, juce::Justification justification);
void styleDialogButton (juce::Component& parent, BarButton& button, const juce::String& text);

// The maker's name and the title, both cream, on the left of the header row.
void addHeader (juce::Component& parent, juce::Label& brandLabel, juce::Label& titleLabel, const juce::String& title);

// The brand in its own width (never more than the row has) and the title in what is left, along a
// header t pixels tall across a panel `width` wide.
void layoutHeader (juce::Label& brandLabel, juce::Label& titleLabel, int width, int t);

// Two buttons side by side, 20 pixels apart and centred, along the bottom of a panel.
void layoutButtonPair (BarButton& confirmButton, BarButton& cancelButton, int width, int height);

constexpr int buttonWidth = 128, buttonHeight = 32, buttonGap = 20, buttonBottom = 44;
} // namespace TamDialog
