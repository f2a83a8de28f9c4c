// Saving the live parameters as a user preset. A failure at any step leaves an existing preset
// of that name as it was.

#include "state/PresetStore.h"

#include "state/AtomicFileWriter.h"
#include "state/DiskTrouble.h"
#include "state/StateNames.h"
#include "state/WriterTemporaries.h"

PresetSaveResult PresetStore::saveUserPreset (const juce::String& rawName, juce::String& savedPresetName)
{
    savedPresetName.clear();

    if (root == juce::File())
        return makeSaveFailure (PresetSaveStatus::presetFolderError);

    juce::String cleanedName, errorText;

    if (!validatePresetName (rawName, cleanedName, errorText))
        return makeSaveFailure (PresetSaveStatus::invalidName);

    const auto path = resolvePresetPath ("User/" + cleanedName);

    if (path.isEmpty())
        return makeSaveFailure (PresetSaveStatus::invalidName);

    // Inside the User folder, and exactly the file the name shows and the listing reports.
    const juce::File target (path);

    if (target != userFolder.getChildFile (cleanedName + ".tam"))
        return makeSaveFailure (PresetSaveStatus::invalidName);

    // Leftovers of killed saves go first: on a full disk, their room may be what this save needs.
    WriterTemporaries::removeStaleIn (userFolder);

    const auto result = writePresetFile (path);

    if (!result.wasOk())
        return result;

    if (!target.existsAsFile() || target.getSize() <= 0)
        return makeSaveFailure (PresetSaveStatus::commitError);

    savedPresetName = "User/" + cleanedName;
    return {};
}

PresetSaveResult PresetStore::prepareTargetFolder (const juce::String& absolutePath) const
{
    if (!juce::File::isAbsolutePath (absolutePath))
        return makeSaveFailure (PresetSaveStatus::invalidName);

    const juce::File target (absolutePath);
    const auto folder = target.getParentDirectory();

    if (!folder.isDirectory())
    {
        // A folder on the way that is there but closed to the user is not a folder to create.
        if (DiskTrouble::isClosed (folder))
            return makeSaveFailure (PresetSaveStatus::presetFolderError, PresetSaveCause::folderUnreadable);

        if (folder.createDirectory().failed())
            return makeSaveFailure (PresetSaveStatus::presetFolderError);
    }

    // A folder closed to the user is no read-only one: its permissions are what to fix.
    if (DiskTrouble::isUnsearchable (folder))
        return makeSaveFailure (PresetSaveStatus::presetFolderError, PresetSaveCause::userFolderUnreadable);

    // The new file is made in the folder and renamed over the old one, so overwriting needs the
    // folder's write access as much as a new preset does; a preset the user marked read-only is
    // left alone too.
    if (!folder.hasWriteAccess())
        return makeSaveFailure (PresetSaveStatus::noWriteAccess, DiskTrouble::isReadOnlyDisk (folder)
                                                                     ? PresetSaveCause::diskReadOnly
                                                                     : PresetSaveCause::folderReadOnly);

    if (target.existsAsFile() && !target.hasWriteAccess())
        return makeSaveFailure (PresetSaveStatus::noWriteAccess, PresetSaveCause::fileReadOnly);

    return {};
}

PresetSaveResult PresetStore::writePresetFile (const juce::String& absolutePath)
{
    const auto prepared = prepareTargetFolder (absolutePath);

    if (!prepared.wasOk())
        return prepared;

    auto state = owner.copyState();
    state.removeProperty (StateNames::isStateAProperty, nullptr);

    const auto xml = state.createXml();

    if (xml == nullptr)
        return makeSaveFailure (PresetSaveStatus::serialiseError);

    // The framework's default text format: declaration, blank line, CR LF line ends.
    juce::MemoryOutputStream text;
    xml->writeTo (text, {});

    const juce::File target (absolutePath);
    auto errorNumber = 0;
    const auto outcome =
        AtomicFileWriter::write (target, text.getData(), text.getDataSize(), juce::TemporaryFile::useHiddenFile, 32768,
                                 AtomicFileWriter::Commit::retrying, &errorNumber);

    switch (outcome)
    {
    case AtomicFileWriter::Outcome::written:
        return {};
    case AtomicFileWriter::Outcome::cannotOpenTemporaryFile:
        return makeSaveFailure (PresetSaveStatus::temporaryFileError,
                                DiskTrouble::causeOf (errorNumber, target.getParentDirectory(), true));
    case AtomicFileWriter::Outcome::writeFailed:
        return makeSaveFailure (PresetSaveStatus::writeError,
                                DiskTrouble::causeOf (errorNumber, target.getParentDirectory(), false));
    case AtomicFileWriter::Outcome::commitFailed:
        break;
    }

    return makeSaveFailure (PresetSaveStatus::commitError);
}
