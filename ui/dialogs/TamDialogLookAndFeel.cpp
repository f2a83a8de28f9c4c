/*
 * Draws the dialog text field as a rounded rectangle in its background colour, outlined in white
 * only while it has the focus.
 */
#include "ui/dialogs/TamDialogLookAndFeel.h"

namespace TamDialog
{
void TamDialogLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    g.setColour (editor.findColour (juce::TextEditor::backgroundColourId));
    g.fillRoundedRectangle (0.0f, 0.0f, (float)width, (float)height, 12.0f);
}

void TamDialogLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    // Without focus no outline is drawn, so only the field being typed into is marked.
    if (!editor.hasKeyboardFocus (true))
        return;

    g.setColour (juce::Colours::white);
    g.drawRoundedRectangle (0.5f, 0.5f, (float)(width - 1), (float)(height - 1), 12.0f, 2.0f);
}
} // namespace TamDialog
