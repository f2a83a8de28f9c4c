// The editor's dialogs lie inside its own window: a host's plug-in window must not open windows
// of its own. The stack owns them; these are the two kinds the preset operations ask with.
#include "ui/editor/QuarnAudioProcessorEditor.h"

#include "state/FactoryPresetInstaller.h"
#include "state/PresetReadTrouble.h"
#include "state/RegularFileRead.h"
#include "state/SafeXml.h"
#include "state/StateNames.h"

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

    showPresetDamaged (path, "Load Failed", "loaded");
}

void QuarnAudioProcessorEditor::showPresetDamaged (const juce::String& path, const juce::String& title,
                                                   const juce::String& notDone)
{
    showConfirmDialog (title,
                       "\"" + shownNameOf (path) + "\" could not be " + notDone +
                           ". The file is damaged or not a preset of this plug-in.",
                       "OK", {}, [] (int) {});
}

bool QuarnAudioProcessorEditor::isNoPresetFileInPlace (const juce::String& path) const
{
    if (presetStore == nullptr)
        return false;

    const auto resolved = presetStore->resolvePresetPath (path);
    return resolved.isNotEmpty() && isNoPresetFile (juce::File (resolved));
}

bool QuarnAudioProcessorEditor::isNoPresetFile (const juce::File& file)
{
    return RegularFileRead::check (file, (size_t)SafeXml::maxTextBytes) == RegularFileRead::Outcome::notARegularFile;
}

// The file went between the listing and the click or step (another instance deleted or renamed
// it): the slot keeps its sound and name rather than falling back to another preset unasked. A
// file out of reach, or factory presets never installed, are not gone: the user hears the cause.
void QuarnAudioProcessorEditor::showPresetVanished (const juce::String& path)
{
    if (isNoPresetFileInPlace (path))
    {
        showPresetLoadFailed (path);
        return;
    }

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

// A name that is not text (from an archive made on another system) is left out of the list
// rather than shown as another name: told, so the preset does not just seem lost.
bool QuarnAudioProcessorEditor::reportInvalidNamePresetFolders()
{
    return reportPresetFolders (invalidNamePresetFolders, toldInvalidNamePresetFolders, "Unreadable Preset Names",
                                " holds file or folder names that are not valid UTF-8 text, so they are not listed. "
                                "Rename them to list them.");
}
