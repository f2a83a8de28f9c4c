#pragma once

#include "ui/dialogs/TextInputContent.h"

namespace TamDialog
{
// The preset name dialog: a one-line field between a short message and the buttons, the two
// centred in the space the header and the buttons leave.
class PresetNameContent : public TextInputContent
{
public:
    PresetNameContent (const juce::String& title, const juce::String& message, const juce::String& initialText);

    void resized() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetNameContent)
};
} // namespace TamDialog
