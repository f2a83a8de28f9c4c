// What the preset browser and the A/B slot menu will do. Until they exist
// these calls do nothing, so the buttons and callbacks that lead to them are already in place.
#include "ui/editor/QuarnAudioProcessorEditor.h"

void QuarnAudioProcessorEditor::togglePresetBrowser()
{
    if (isClosing)
        return;
}

void QuarnAudioProcessorEditor::showSlotMenu (int, juce::Component*)
{
    if (isClosing)
        return;
}

void QuarnAudioProcessorEditor::closeSlotMenu() {}
