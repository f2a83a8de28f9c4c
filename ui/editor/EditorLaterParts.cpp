// What the save and delete flows, the A/B slot menu and the embedded dialogs will do. Until they exist
// these calls do nothing, so the buttons and callbacks that lead to them are already in place.
#include "ui/editor/QuarnAudioProcessorEditor.h"

void QuarnAudioProcessorEditor::showSavePresetDialog() {}

void QuarnAudioProcessorEditor::deleteCurrentPreset() {}

void QuarnAudioProcessorEditor::showSlotMenu (int, juce::Component*)
{
    if (isClosing)
        return;
}

void QuarnAudioProcessorEditor::closeSlotMenu() {}

juce::Component* QuarnAudioProcessorEditor::showEmbeddedDialog (std::unique_ptr<juce::Component>)
{
    return nullptr;
}

void QuarnAudioProcessorEditor::dismissEmbeddedDialog (juce::Component*) {}
