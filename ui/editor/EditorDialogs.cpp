// The editor's dialogs lie inside its own window: a host's plug-in window must not open windows
// of its own. The stack owns them; these are the two kinds the preset operations ask with.
#include "ui/editor/QuarnAudioProcessorEditor.h"

#include <optional>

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

namespace
{
// The first of the folders not told yet, or nothing; all of them count as told from now on.
std::optional<juce::String> firstUntold (const juce::StringArray& folders, juce::StringArray& told)
{
    std::optional<juce::String> first;
    for (const auto& folder : folders)
        if (!first && !told.contains (folder))
            first = folder;

    told = folders;
    return first;
}
} // namespace

bool QuarnAudioProcessorEditor::reportPresetFolders (const juce::StringArray& folders, juce::StringArray& told,
                                                     const juce::String& title, const juce::String& problem)
{
    const auto folder = firstUntold (folders, told);
    if (!folder)
        return false;

    const auto which = folder->isEmpty() ? juce::String ("The preset folder") : "The preset folder \"" + *folder + "\"";
    showConfirmDialog (title, which + problem, "OK", {}, [] (int) {});
    return true;
}

// An unreadable folder would otherwise look empty: its presets seem lost while they are only
// out of reach.
bool QuarnAudioProcessorEditor::reportUnreadablePresetFolders()
{
    return reportPresetFolders (unreadablePresetFolders, toldUnreadablePresetFolders, "Presets Not Readable",
                                " cannot be read, so its presets are not listed. Check its permissions.");
}

// A folder too large or too deep to list whole would otherwise just miss presets, with no word.
bool QuarnAudioProcessorEditor::reportCutPresetFolders()
{
    return reportPresetFolders (
        cutPresetFolders, toldCutPresetFolders, "Presets Not All Listed",
        " holds too many files or too deeply nested folders, so some of its presets are not listed.");
}
