/*
 * Builds a question or notice panel from the shared dialog styling: a header with brand and title,
 * a centred white message, and a confirm button with an optional cancel button. It is sized 480 by
 * 180, and resized picks a single or paired button layout from whether cancel is visible.
 */
#include "ui/dialogs/ConfirmContent.h"

#include "ui/dialogs/DialogStyle.h"
#include "ui/look/UiFonts.h"
#include "ui/look/UiPalette.h"

namespace TamDialog
{
ConfirmContent::ConfirmContent (const juce::String& title, const juce::String& message, const juce::String& okText,
                                const juce::String& cancelText)
    : confirmButton ({}, UiFonts::medium (15.0f))
    , cancelButton ({}, UiFonts::medium (15.0f))
{
    addHeader (*this, brandLabel, titleLabel, title);
    styleLabel (*this, messageLabel, message, UiFonts::medium (15.0f), juce::Colours::white,
                juce::Justification::centred);

    // Button texts are upper-cased, and an empty text falls back to OK or CANCEL. A cancel with
    // empty text is hidden, which resized reads.
    styleDialogButton (*this, confirmButton, okText.isEmpty() ? "OK" : okText.toUpperCase());
    styleDialogButton (*this, cancelButton, cancelText.isEmpty() ? "CANCEL" : cancelText.toUpperCase());
    cancelButton.setVisible (cancelText.isNotEmpty());

    setSize (480, 180);
}

ConfirmContent::~ConfirmContent() = default;

void ConfirmContent::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto t = juce::jmin (h, 40);
    layoutHeader (brandLabel, titleLabel, w, t);
    // The message sits below the header with 14 px side margins and a height of at most 68. A 180
    // px panel gives y 46, width 452 and height min(140, 80) - 12 = 68.
    messageLabel.setBounds (14, t + 6, juce::jmax (w - 28, 0), juce::jmax (juce::jmin (h - t, 80) - 12, 0));

    if (cancelButton.isVisible())
        layoutButtonPair (confirmButton, cancelButton, w, h);
    else
        confirmButton.setBounds ((w - buttonWidth) / 2, h - buttonBottom, buttonWidth, buttonHeight);
}
} // namespace TamDialog
