/*
 * Lays out the single-line preset-name dialog at 640 by 224. The message and the field form one
 * 68-pixel block, centred vertically between the header and the buttons.
 */
#include "ui/dialogs/PresetNameContent.h"

#include "ui/dialogs/DialogStyle.h"
#include "ui/look/UiFonts.h"

namespace TamDialog
{
PresetNameContent::PresetNameContent (const juce::String& title, const juce::String& message,
                                      const juce::String& initialText)
    : TextInputContent (title, message, initialText, true)
{
    messageLabel.setFont (UiFonts::medium (15.0f));
    setSize (640, 224);
}

void PresetNameContent::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto t = headerHeight();
    layoutHeader (brandLabel, titleLabel, w, t);

    // s pads that block equally above and below; e.g. 100 free pixels give s = 16, and fewer than
    // 68 give 0.
    const auto s = juce::jmax (((h - buttonBottom) - t - 68) / 2, 0);
    messageLabel.setBounds (12, t + 6 + s, juce::jmax (w - 24, 0), 16);
    textField.setBounds (24, t + 36 + s, juce::jmax (w - 48, 0), 32);
    layoutButtonPair (confirmButton, cancelButton, w, h);
}
} // namespace TamDialog
