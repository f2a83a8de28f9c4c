/*
 * Builds the label's text editor so that it blends into the knob. Every background, outline and
 * highlight colour is transparent, and the text, caret and selected text take textColour.
 */
#include "ui/controls/InlineEditLabel.h"

InteractiveSlider::InlineEditLabel::InlineEditLabel() = default;

InteractiveSlider::InlineEditLabel::~InlineEditLabel() = default;

juce::TextEditor* InteractiveSlider::InlineEditLabel::createEditorComponent()
{
    // The label takes the returned editor as its own and deletes it when editing ends.
    auto* field = new juce::TextEditor();
    field->setOpaque (false);

    for (auto id : {juce::TextEditor::backgroundColourId, juce::TextEditor::outlineColourId,
                    juce::TextEditor::focusedOutlineColourId, juce::TextEditor::highlightColourId})
        field->setColour (id, juce::Colours::transparentBlack);
    for (auto id : {(int)juce::TextEditor::textColourId, (int)juce::CaretComponent::caretColourId,
                    (int)juce::TextEditor::highlightedTextColourId})
        field->setColour (id, textColour);

    field->setJustification (juce::Justification::centred);
    // makeValueFont maps a family naming Jost or Montserrat to those faces, so the typed text
    // matches the slider's value text.
    field->setFont (InteractiveSlider::makeValueFont (fontFamily, fontHeight, fontStyle));
    field->setSelectAllWhenFocused (false);
    field->setScrollbarsShown (false);
    field->setBorder ({});
    field->setCaretVisible (false);
    return field;
}
