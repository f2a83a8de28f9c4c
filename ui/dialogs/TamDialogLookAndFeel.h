#pragma once

#include "ui/look/QuarnLookAndFeel.h"

namespace TamDialog
{
// The look of a dialog and everything in it: the editor's embedded typefaces, and a text field
// with rounded corners that shows a white outline only while it has the focus.
class TamDialogLookAndFeel : public QuarnLookAndFeel
{
public:
    void fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor) override;
    void drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor) override;

    void drawResizableWindowBorder (juce::Graphics&, int, int, const juce::BorderSize<int>&,
                                    juce::ResizableWindow&) override
    {
    }
    void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int, int, int, int, const juce::Image*,
                                     bool) override
    {
    }
};
} // namespace TamDialog
