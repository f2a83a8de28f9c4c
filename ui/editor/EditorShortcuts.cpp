// Single keys for the most used actions. Keys the editor does not use, and all keys while text is
// being typed or a dialog is asking something, are left unhandled; they reach the host only where
// the host passes them on (on Linux they stay with the editor's window while it has the focus).
#include "ui/editor/QuarnAudioProcessorEditor.h"

#include "parameters/ParameterIds.h"

namespace
{
// Flips a switch parameter as one host gesture; nothing without the parameter.
void flipSwitch (juce::AudioProcessorValueTreeState& tree, const char* id)
{
    auto* parameter = tree.getParameter (id);
    auto* raw = tree.getRawParameterValue (id);
    if (parameter == nullptr || raw == nullptr)
        return;

    const auto on = raw->load() > 0.5f;
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (on ? 0.0f : 1.0f);
    parameter->endChangeGesture();
}

int commandForLetter (juce::juce_wchar letter)
{
    switch (juce::CharacterFunctions::toLowerCase (letter))
    {
    case 'i':
        return QuarnAudioProcessorEditor::cmdToggleOptionsPanel;
    case 'a':
        return QuarnAudioProcessorEditor::cmdSwitchSlot;
    case 'b':
        return QuarnAudioProcessorEditor::cmdToggleBypass;
    case 'c':
        return QuarnAudioProcessorEditor::cmdCopySlotToOther;
    case 'p':
        return QuarnAudioProcessorEditor::cmdTogglePresetBrowser;
    case 'm':
        return QuarnAudioProcessorEditor::cmdToggleGrit;
    default:
        return 0;
    }
}
} // namespace

bool QuarnAudioProcessorEditor::isTextEditorFocused()
{
    for (auto* c = juce::Component::getCurrentlyFocusedComponent(); c != nullptr; c = c->getParentComponent())
        if (dynamic_cast<juce::TextEditor*> (c) != nullptr)
            return true;

    return false;
}

bool QuarnAudioProcessorEditor::keyPressed (const juce::KeyPress& key)
{
    if (isTextEditorFocused())
        return false;

    if (key.isKeyCode (juce::KeyPress::spaceKey) || key.isKeyCode (juce::KeyPress::returnKey))
        return false;

    // C would overwrite the other slot while the user is asked about a deletion.
    if (dialogs.getOpenDialogCount() > 0)
        return false;

    const auto letter = key.getTextCharacter();
    if (letter == 'g' || letter == 'G')
    {
        extraPanelVisible = !extraPanelVisible;
        updateExtraPanelVisibility();
        return true;
    }

    if (!audioProcessor.areShortcutsEnabled())
        return false;

    auto command = commandForLetter (letter);
    if (command == 0 && key.getModifiers().isShiftDown())
    {
        if (key.isKeyCode (juce::KeyPress::rightKey))
            command = cmdNextPreset;
        else if (key.isKeyCode (juce::KeyPress::leftKey))
            command = cmdPreviousPreset;
    }

    if (command == 0)
        return false;

    handleCommandMessage (command);
    return true;
}

void QuarnAudioProcessorEditor::handleCommandMessage (int commandId)
{
    if (isClosing || isTextEditorFocused())
        return;

    auto& slots = audioProcessor.getSlots();

    switch (commandId)
    {
    case cmdToggleOptionsPanel:
        // As a click: the flash and the panel's fade run at once.
        optionsButton.setToggleState (!optionsButton.getToggleState(), juce::sendNotificationSync);
        dialogs.bringTopDialogToFront();
        break;

    case cmdSwitchSlot:
        if (slots.isStateA())
            slots.switchToSlotB();
        else
            slots.switchToSlotA();
        updateSlotSelection();
        updatePresetDisplay();
        refreshStateCaptions();
        break;

    case cmdToggleBypass:
        flipSwitch (audioProcessor.getParameterState(), ParameterIds::bypassOn);
        break;

    case cmdCopySlotToOther:
    {
        const auto target = slots.isStateA() ? 1 : 0;
        if (slots.copySlot (1 - target, target))
        {
            updatePresetDisplay();
            repaint();
            flashSlotButton (target);
        }
        else
        {
            flashSlotCopyFailed (target);
        }
        break;
    }

    case cmdTogglePresetBrowser:
        togglePresetBrowser();
        break;
    case cmdNextPreset:
        buttonClicked (&nextPresetButton);
        break;
    case cmdPreviousPreset:
        buttonClicked (&prevPresetButton);
        break;

    case cmdToggleGrit:
    {
        auto& tree = audioProcessor.getParameterState();
        if (tree.getParameter (ParameterIds::grit) == nullptr)
            break;

        flipSwitch (tree, ParameterIds::grit);

        auto& flash = characterFlash[4];
        flash.toFront (false);
        flash.flash (60, 260, 0.6f, 1);
        break;
    }

    default:
        break;
    }
}
