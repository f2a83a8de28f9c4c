#pragma once

#include "ui/dialogs/TamDialogLookAndFeel.h"

namespace TamDialog
{
// The panel of a dialog. It carries the dialog's look without wearing it: the dialog host wears
// it, so the panel and everything on it inherit it and it is detached before the panel goes.
class TamModalContent : public juce::Component
{
public:
    TamModalContent();
    ~TamModalContent() override;

    void paint (juce::Graphics& g) override;

    // Whether a plain Return confirms the dialog; Ctrl+Return always does.
    virtual bool confirmsOnReturn() const { return true; }

    TamDialogLookAndFeel dialogLookAndFeel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TamModalContent)
};
} // namespace TamDialog
