/*
 * Builds a generic dialog that asks for text: a header, a centred message, a styled text field and
 * a CONFIRM / CANCEL pair. Single- or multi-line behaviour is fixed once in the constructor. In
 * single-line mode the field's Return calls onSubmit, which the dialog stack wires to the confirm
 * result. resized stacks the rows under the header.
 */
#include "ui/dialogs/TextInputContent.h"

#include "ui/dialogs/DialogStyle.h"
#include "ui/look/UiFonts.h"
#include "ui/look/UiPalette.h"

namespace TamDialog
{
TextInputContent::TextInputContent (const juce::String& title, const juce::String& message,
                                    const juce::String& initialText, bool isSingleLine)
    : confirmButton ({}, UiFonts::medium (15.0f))
    , cancelButton ({}, UiFonts::medium (15.0f))
    , singleLine (isSingleLine)
{
    styleDialogButton (*this, confirmButton, "CONFIRM");
    styleDialogButton (*this, cancelButton, "CANCEL");

    addHeader (*this, brandLabel, titleLabel, title);
    styleLabel (*this, messageLabel, message, UiFonts::medium (16.0f), juce::Colours::white,
                juce::Justification::centred);

    addAndMakeVisible (textField);
    // A multi-line field word-wraps and takes Return as a newline, and a single-line field does
    // neither.
    textField.setMultiLine (!singleLine, !singleLine);
    textField.setReturnKeyStartsNewLine (!singleLine);
    textField.setFont (UiFonts::medium (16.0f));
    // Passing false means setting the initial text sends no change notification.
    textField.setText (initialText, false);
    textField.setJustification (juce::Justification::centred);
    textField.setPopupMenuEnabled (true);

    textField.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff2d2d2d));
    textField.setColour (juce::TextEditor::textColourId, juce::Colours::white);
    // Both outline colours are transparent because the dialog look draws its own white outline
    // while the field has focus.
    textField.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    textField.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    textField.setColour (juce::TextEditor::highlightColourId, UiPalette::accentMagenta.withAlpha ((juce::uint8)0x42));
    textField.setColour (juce::TextEditor::highlightedTextColourId, juce::Colours::white);
    textField.setColour (juce::CaretComponent::caretColourId, UiPalette::accentMagenta);
    textField.setColour (juce::ScrollBar::thumbColourId, juce::Colours::white.withAlpha ((juce::uint8)0x80));
    textField.setColour (juce::ScrollBar::trackColourId, juce::Colour (0xff383838));

    // The field keeps Return and Escape to itself (Escape does nothing); Ctrl+Return reaches the
    // dialog host, which confirms.
    if (singleLine)
        textField.onReturnKey = [this]
        {
            // Until onSubmit is wired, Return in the field does nothing.
            if (onSubmit)
                onSubmit();
        };

    // This is the default multi-line size, and subclasses such as PresetNameContent set their own.
    setSize (640, 384);
}

TextInputContent::~TextInputContent() = default;

void TextInputContent::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto t = headerHeight();
    layoutHeader (brandLabel, titleLabel, w, t);

    // m is the message row, at most 40 pixels high; e.g. a height of 384 with a 48-pixel header
    // gives m = 40.
    const auto m = juce::jmin (h - t, 40);
    messageLabel.setBounds (12, t + 6, juce::jmax (w - 24, 0), juce::jmax (m - 12, 0));
    // The field fills the height below the message but ends at least 160 pixels above the bottom;
    // e.g. at 384 high, min(296, 224) - 12 = 212.
    textField.setBounds (24, t + 6 + m, juce::jmax (w - 48, 0), juce::jmax (juce::jmin (h - t - m, h - 160) - 12, 0));
    layoutButtonPair (confirmButton, cancelButton, w, h);
}
} // namespace TamDialog
