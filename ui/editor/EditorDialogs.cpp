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

// The file went between the listing and the click or step (another instance deleted or renamed
// it): the slot keeps its sound and name rather than falling back to another preset unasked.
void QuarnAudioProcessorEditor::showPresetVanished (const juce::String& path)
{
    juce::String folder, name;
    if (!splitPresetPath (path, folder, name))
        name = path;

    showConfirmDialog ("Preset Not Found",
                       "\"" + name + "\" is no longer in the preset folder. It was deleted or renamed elsewhere.", "OK",
                       {}, [] (int) {});
}

// An unreadable folder would otherwise look empty: its presets seem lost while they are only
// out of reach.
bool QuarnAudioProcessorEditor::reportUnreadablePresetFolders()
{
    juce::StringArray untold;
    for (const auto& folder : unreadablePresetFolders)
        if (!toldUnreadablePresetFolders.contains (folder))
            untold.add (folder);

    toldUnreadablePresetFolders = unreadablePresetFolders;
    if (untold.isEmpty())
        return false;

    const auto& first = untold[0];
    const auto which = first.isEmpty() ? juce::String ("The preset folder") : "The preset folder \"" + first + "\"";
    showConfirmDialog ("Presets Not Readable",
                       which + " cannot be read, so its presets are not listed. Check its permissions.", "OK", {},
                       [] (int) {});
    return true;
}
