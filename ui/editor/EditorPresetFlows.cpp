// Saving the live sound as a user preset and deleting the current one: each a short chain of
// dialogs, every failure told in one. Nothing the user did not ask to remove is ever lost.
#include "ui/editor/QuarnAudioProcessorEditor.h"

#include "state/StateNames.h"
#include "state/UnicodeText.h"

namespace
{
const juce::String invalidNameText{
    "That preset name is not valid on macOS/Windows. Remove reserved characters or trailing dots/spaces."};

bool isFactoryPath (const juce::String& path)
{
    return path.startsWithIgnoreCase ("Factory/");
}

struct DialogTexts
{
    juce::String title, message;
};

// What on the machine stood in the way, where the writer could tell; the advice differs.
bool causeTexts (PresetSaveCause cause, DialogTexts& texts)
{
    switch (cause)
    {
    case PresetSaveCause::folderUnreadable:
        texts = {"Preset Folder Error", "The preset folder cannot be opened. Check its permissions."};
        return true;
    case PresetSaveCause::userFolderUnreadable:
        texts = {"Preset Folder Error", "The User preset folder cannot be read. Check its permissions."};
        return true;
    case PresetSaveCause::folderReadOnly:
        texts = {"No Write Access", "The User preset folder is read-only. Check its permissions."};
        return true;
    case PresetSaveCause::fileReadOnly:
        texts = {"No Write Access", "This preset is read-only, so it cannot be overwritten. Check its permissions."};
        return true;
    case PresetSaveCause::diskReadOnly:
        texts = {"No Write Access", "The disk holding the presets is read-only."};
        return true;
    case PresetSaveCause::diskFull:
        texts = {"Disk Full", "The disk is full. Free some space and save again."};
        return true;
    case PresetSaveCause::noFreeFileEntries:
        texts = {"Disk Full", "The disk cannot hold any more files. Delete some files and save again."};
        return true;
    case PresetSaveCause::unknown:
        break;
    }
    return false;
}

// The texts depend on the status, and on the cause where one is known.
DialogTexts saveFailureTexts (const PresetSaveResult& result)
{
    if (DialogTexts texts; causeTexts (result.cause, texts))
        return texts;

    switch (result.status())
    {
    case PresetSaveStatus::invalidName:
        return {"Invalid Name", invalidNameText};
    case PresetSaveStatus::presetFolderError:
        return {"Preset Folder Error", "The preset folder could not be created."};
    case PresetSaveStatus::noWriteAccess:
        return {"No Write Access", "This preset location is not writable. Check folder permissions."};
    case PresetSaveStatus::temporaryFileError:
        return {"Temporary File Error", "A temporary preset file could not be created."};
    case PresetSaveStatus::writeError:
        return {"Write Error", "The preset data could not be written to disk."};
    case PresetSaveStatus::commitError:
        return {"Commit Error", "The preset file could not replace the target file."};
    case PresetSaveStatus::serialiseError:
        return {"Save Failed", "The preset could not be saved."};
    case PresetSaveStatus::ok:
        break;
    }
    return {"Save Failed", {}};
}

// The name the user knows a preset by: the part after its folder.
juce::String shownName (const juce::String& path)
{
    juce::String folder, name;
    return QuarnAudioProcessorEditor::splitPresetPath (path, folder, name) ? name : path;
}

void noticeOnly (int) {}
} // namespace

void QuarnAudioProcessorEditor::showSavePresetDialog()
{
    if (isClosing)
        return;

    if (!presetListLoaded)
        refreshPresetList();

    auto& slots = audioProcessor.getSlots();
    const auto current = UnicodeText::trimAsciiBlanks (slots.getSlotPresetPath (slots.getActiveSlot()));

    juce::String initialText{"My Preset"};
    if (current.isNotEmpty() && !isFactoryPath (current))
        initialText = shownName (current);

    const SafePointer<QuarnAudioProcessorEditor> safeThis (this);
    showPresetNameDialog ("Save Preset", "Enter a name for the new preset", initialText,
                          [safeThis] (int result, const juce::String& text)
                          {
                              if (safeThis != nullptr)
                                  safeThis->checkPresetNameAndSave (result, text);
                          });
}

void QuarnAudioProcessorEditor::checkPresetNameAndSave (int result, const juce::String& text)
{
    if (result != 1)
    {
        repaint();
        return;
    }

    juce::String cleanedName, errorText;
    if (presetStore == nullptr || !PresetStore::validatePresetName (text, cleanedName, errorText))
    {
        showConfirmDialog ("Invalid Name", errorText.isNotEmpty() ? errorText : invalidNameText, "OK", {}, noticeOnly);
        repaint();
        return;
    }

    // The file the writer will replace, resolved the way the writer resolves it.
    const auto resolved = presetStore->resolvePresetPath ("User/" + cleanedName);
    const auto target = resolved.isNotEmpty() ? juce::File (resolved)
                                              : presetStore->getUserFolder().getChildFile (cleanedName + ".tam");

    // "snare" typed beside an existing "Snare" is the same preset wherever case does not count:
    // it is asked about and overwritten under its own spelling rather than doubled.
    const auto existing = target.existsAsFile() ? cleanedName : userPresetSpeltOtherwise (cleanedName);

    if (existing.isNotEmpty())
    {
        const SafePointer<QuarnAudioProcessorEditor> safeThis (this);
        showConfirmDialog ("Overwrite Preset", "\"" + existing + "\" already exists. Overwrite it?", "Overwrite",
                           "Cancel",
                           [safeThis, existing] (int answer)
                           {
                               if (safeThis == nullptr || answer != 1)
                                   return;
                               safeThis->saveUserPresetAndReport (existing);
                               safeThis->repaint();
                           });
        return;
    }

    saveUserPresetAndReport (cleanedName);
    repaint();
}

juce::String QuarnAudioProcessorEditor::userPresetSpeltOtherwise (const juce::String& name)
{
    // Another instance may have saved one since the list was made.
    refreshPresetList();

    const juce::String prefix (juce::String (StateNames::userFolder) + "/");
    std::vector<juce::String> userPaths;
    for (const auto& entry : presetList)
        if (entry.path.startsWith (prefix) && !entry.path.substring (prefix.length()).containsChar ('/'))
            userPaths.push_back (entry.path);

    const auto index = PresetMenu::indexOfPath (userPaths, prefix + name);
    return index >= 0 ? userPaths[(size_t)index].substring (prefix.length()) : juce::String();
}

void QuarnAudioProcessorEditor::saveUserPresetAndReport (const juce::String& name)
{
    if (presetStore == nullptr)
        return;

    juce::String savedName;
    const auto saved = presetStore->saveUserPreset (name, savedName);

    if (saved.wasOk())
    {
        refreshPresetList();
        applyPreset (savedName);
        return;
    }

    const auto texts = saveFailureTexts (saved);
    showConfirmDialog (texts.title, texts.message, "OK", {}, noticeOnly);
}

void QuarnAudioProcessorEditor::deleteCurrentPreset()
{
    if (isClosing)
        return;

    if (!presetListLoaded)
        refreshPresetList();

    auto& slots = audioProcessor.getSlots();
    PresetToDelete target;
    target.slot = slots.getActiveSlot();
    target.path = UnicodeText::trimAsciiBlanks (slots.getSlotPresetPath (target.slot));

    if (target.path.isEmpty())
    {
        showConfirmDialog ("Delete Preset", "No preset selected. Select a preset to delete.", "OK", {}, noticeOnly);
        return;
    }

    if (isFactoryPath (target.path))
    {
        showConfirmDialog ("Delete Preset", "Factory presets cannot be deleted.", "OK", {}, noticeOnly);
        return;
    }

    // Only the file at the slot's own path is ever deleted: where letter case counts, "KITE" beside
    // a deleted "Kite" is another preset, and the slot's preset is simply gone.
    if (!presetExists (target.path) || isNoPresetFileInPlace (target.path))
    {
        presetVanishedBeforeDelete (target.path);
        return;
    }

    // The answer may come after a slot switch, a step or a host restore: it is about this file.
    target.file = juce::File (presetStore->resolvePresetPath (target.path));

    const SafePointer<QuarnAudioProcessorEditor> safeThis (this);
    showConfirmDialog ("Delete Preset",
                       "Are you sure you want to permanently delete\n\"" + shownName (target.path) + "\"?", "Delete",
                       "Cancel",
                       [safeThis, target] (int result)
                       {
                           if (safeThis != nullptr)
                               safeThis->onDeletePresetConfirmed (result, target);
                       });
}

void QuarnAudioProcessorEditor::onDeletePresetConfirmed (int result, const PresetToDelete& target)
{
    if (result != 1 || presetStore == nullptr || target.path.isEmpty() || isFactoryPath (target.path))
    {
        repaint();
        return;
    }

    const auto& file = target.file;
    const auto deletable =
        file != juce::File() && !file.isDirectory() && !file.isAChildOf (presetStore->getFactoryFolder()) &&
        (file.isAChildOf (presetStore->getUserFolder()) || file.isAChildOf (presetStore->getRootFolder()));

    if (!file.existsAsFile() || isNoPresetFile (file))
    {
        presetVanishedBeforeDelete (target.path);
        repaint();
        return;
    }

    // One that stays is reported and changes nothing.
    if (!deletable || !file.deleteFile() || file.exists())
    {
        showConfirmDialog ("Delete Failed",
                           "\"" + shownName (target.path) +
                               "\" could not be deleted. Check the preset folder's permissions.",
                           "OK", {}, noticeOnly);
        repaint();
        return;
    }

    refreshPresetList();

    auto& slots = audioProcessor.getSlots();
    if (slots.getActiveSlot() == target.slot &&
        UnicodeText::trimAsciiBlanks (slots.getSlotPresetPath (target.slot)) == target.path)
        applyPreset (StateNames::defaultPresetName);
    else
        updatePresetDisplay();

    repaint();
}

// Told, with nothing deleted: the slot keeps its sound and name, and the list shows what is left.
void QuarnAudioProcessorEditor::presetVanishedBeforeDelete (const juce::String& path)
{
    refreshPresetList();
    updatePresetDisplay();
    if (isNoPresetFileInPlace (path))
        showPresetDamaged (path, "Delete Failed", "deleted");
    else
        showPresetVanished (path);
}
