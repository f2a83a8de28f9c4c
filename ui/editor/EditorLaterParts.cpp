// What the save and delete flows and the embedded dialogs will do. Until they exist these calls do
// nothing, so the buttons and callbacks that lead to them are already in place.
#include "ui/editor/QuarnAudioProcessorEditor.h"

void QuarnAudioProcessorEditor::showSavePresetDialog() {}

void QuarnAudioProcessorEditor::deleteCurrentPreset() {}

juce::Component* QuarnAudioProcessorEditor::showEmbeddedDialog (std::unique_ptr<juce::Component>)
{
    return nullptr;
}

void QuarnAudioProcessorEditor::dismissEmbeddedDialog (juce::Component*) {}
