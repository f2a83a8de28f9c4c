#pragma once

#include "ui/controls/BarButton.h"
#include "ui/dialogs/TamModalContent.h"

#include <functional>

namespace TamDialog
{
// A dialog that asks for a text: title, message, a text field and CONFIRM / CANCEL. A single-line
// field confirms on Return (through onSubmit); a multi-line one takes Return as a line break and
// confirms on Ctrl+Return only.
class TextInputContent : public TamModalContent
{
public:
    TextInputContent (const juce::String& title, const juce::String& message, const juce::String& initialText,
                      bool singleLine);
    ~TextInputContent() override;

    void resized() override;
    bool confirmsOnReturn() const override { return singleLine; }

    std::function<void()> onSubmit;
    juce::Label brandLabel, titleLabel, messageLabel;
    juce::TextEditor textField;
    BarButton confirmButton, cancelButton;

protected:
    // The header row's height, from which the other rows are laid out.
    int headerHeight() const { return juce::jmin (getHeight(), 48); }

private:
    const bool singleLine;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextInputContent)
};
} // namespace TamDialog
