// The editor's dialogs lie inside its own window: a host's plug-in window must not open windows
// of its own. The stack owns them; these are the two kinds the preset operations ask with.
#include "ui/editor/QuarnAudioProcessorEditor.h"

void QuarnAudioProcessorEditor::showConfirmDialog (const juce::String& title, const juce::String& message,
                                                   const juce::String& okText, const juce::String& cancelText,
                                                   std::function<void (int)> onResult)
{
    if (isClosing)
        return;

    dialogs.showConfirmDialog (title, message, okText, cancelText, std::move (onResult));
}

void QuarnAudioProcessorEditor::showPresetNameDialog (const juce::String& title, const juce::String& message,
                                                      const juce::String& initialText,
                                                      std::function<void (int, const juce::String&)> onResult)
{
    if (isClosing)
        return;

    dialogs.showPresetNameDialog (title, message, initialText, std::move (onResult));
}

// Applying left the slot as it was; the user still has to hear why nothing changed.
void QuarnAudioProcessorEditor::showPresetLoadFailed (const juce::String& path)
{
    juce::String folder, name;
    if (!splitPresetPath (path, folder, name))
        name = path;

    showConfirmDialog ("Load Failed",
                       "\"" + name + "\" could not be loaded. The file is damaged or not a preset of this plug-in.",
                       "OK", {}, [] (int) {});
}
