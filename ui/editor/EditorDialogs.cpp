// The editor's dialogs lie inside its own window: a host's plug-in window must not open windows
// of its own. The stack owns them; these are the two kinds the preset operations ask with.
#include "ui/editor/QuarnAudioProcessorEditor.h"

#include "state/FactoryPresetInstaller.h"
#include "state/PresetReadTrouble.h"
#include "state/StateNames.h"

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

namespace
{
juce::String shownNameOf (const juce::String& path)
{
    juce::String folder, name;
    return QuarnAudioProcessorEditor::splitPresetPath (path, folder, name) ? name : path;
}

// A closed file or folder is told as such: the preset is neither damaged nor gone.
juce::String permissionAdvice (const PresetReadTrouble::Found& trouble)
{
    switch (trouble.cause)
    {
    case PresetReadTrouble::Cause::fileClosed:
        return "Check its permissions.";
    case PresetReadTrouble::Cause::folderClosed:
        return trouble.folder.isEmpty() ? juce::String ("Check the permissions of the preset folder.")
                                        : "Check the permissions of the preset folder \"" + trouble.folder + "\".";
    case PresetReadTrouble::Cause::none:
        break;
    }
    return {};
}

// Why the factory presets are not on the disk, where their installation could tell.
juce::String installTroubleText (PresetSaveCause cause)
{
    switch (cause)
    {
    case PresetSaveCause::diskFull:
        return "The factory presets could not be installed: the disk is full. Free some space and restart the host.";
    case PresetSaveCause::noFreeFileEntries:
        return "The factory presets could not be installed: the disk cannot hold any more files. Delete some files "
               "and restart the host.";
    case PresetSaveCause::diskReadOnly:
        return "The factory presets could not be installed: the disk holding the presets is read-only.";
    case PresetSaveCause::unknown:
    case PresetSaveCause::folderUnreadable:
    case PresetSaveCause::userFolderUnreadable:
    case PresetSaveCause::folderReadOnly:
    case PresetSaveCause::fileReadOnly:
        break;
    }
    return {};
}
} // namespace

bool QuarnAudioProcessorEditor::showPresetUnreadable (const juce::String& path)
{
    if (presetStore == nullptr)
        return false;

    const auto resolved = presetStore->resolvePresetPath (path);
    if (resolved.isEmpty())
        return false;

    const auto advice =
        permissionAdvice (PresetReadTrouble::find (juce::File (resolved), presetStore->getRootFolder()));
    if (advice.isEmpty())
        return false;

    showConfirmDialog ("Load Failed", "\"" + shownNameOf (path) + "\" cannot be read. " + advice, "OK", {},
                       [] (int) {});
    return true;
}

// Applying left the slot as it was; the user still has to hear why nothing changed.
void QuarnAudioProcessorEditor::showPresetLoadFailed (const juce::String& path)
{
    if (showPresetUnreadable (path))
        return;

    const auto name = shownNameOf (path);

    showConfirmDialog ("Load Failed",
                       "\"" + name + "\" could not be loaded. The file is damaged or not a preset of this plug-in.",
                       "OK", {}, [] (int) {});
}

// The file went between the listing and the click or step (another instance deleted or renamed
// it): the slot keeps its sound and name rather than falling back to another preset unasked. A
// file out of reach, or factory presets never installed, are not gone: the user hears the cause.
void QuarnAudioProcessorEditor::showPresetVanished (const juce::String& path)
{
    if (showPresetUnreadable (path))
        return;

    const auto name = shownNameOf (path);

    if (path.startsWithIgnoreCase (juce::String (StateNames::factoryFolder) + "/"))
    {
        const auto text = installTroubleText (FactoryPresetInstaller::troubleThisProcess().load());
        if (text.isNotEmpty())
        {
            showConfirmDialog ("Presets Not Installed", text, "OK", {}, [] (int) {});
            return;
        }
    }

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
