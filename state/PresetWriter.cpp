// Saving the live parameters as a user preset. A failure at any step leaves an existing preset
// of that name as it was.

#include "state/PresetStore.h"

#include "state/AtomicFileWriter.h"
#include "state/StateNames.h"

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

    if (!folder.isDirectory() && folder.createDirectory().failed())
        return makeSaveFailure (PresetSaveStatus::presetFolderError);

    const auto writable = target.existsAsFile() ? target.hasWriteAccess() : folder.hasWriteAccess();

    if (!writable)
        return makeSaveFailure (PresetSaveStatus::noWriteAccess);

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

    switch (AtomicFileWriter::write (juce::File (absolutePath), text.getData(), text.getDataSize(), 0, 32768))
    {
    case AtomicFileWriter::Outcome::written:
        return {};
    case AtomicFileWriter::Outcome::cannotOpenTemporaryFile:
        return makeSaveFailure (PresetSaveStatus::temporaryFileError);
    case AtomicFileWriter::Outcome::writeFailed:
        return makeSaveFailure (PresetSaveStatus::writeError);
    case AtomicFileWriter::Outcome::commitFailed:
        break;
    }

    return makeSaveFailure (PresetSaveStatus::commitError);
}
