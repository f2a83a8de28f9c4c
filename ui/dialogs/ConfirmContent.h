#pragma once

#include "ui/controls/BarButton.h"
#include "ui/dialogs/TamModalContent.h"

namespace TamDialog
{
// A question or a notice: title, message and one or two buttons. Without a cancel text it has a
// single centred button.
class ConfirmContent : public TamModalContent
{
public:
    ConfirmContent (const juce::String& title, const juce::String& message, const juce::String& okText,
                    const juce::String& cancelText);
    ~ConfirmContent() override;

    void resized() override;

    juce::Label brandLabel, titleLabel, messageLabel;
    BarButton confirmButton, cancelButton;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConfirmContent)
};
} // namespace TamDialog
