#include "state/FactoryPresetInstaller.h"

#include "state/AtomicFileWriter.h"
#include "state/DiskTrouble.h"
#include "state/EmbeddedResources.h"
#include "state/RegularFileRead.h"
#include "state/WriterTemporaries.h"

namespace
{
// Only a regular file of the preset's size is read, so a large file, a pipe or a device in its
// place (or put there meanwhile) is never waited on or read.
bool holdsExactly (const juce::File& file, const void* data, size_t numBytes)
{
    juce::MemoryBlock onDisk;
    return RegularFileRead::read (file, numBytes, onDisk) == RegularFileRead::Outcome::read &&
           onDisk.matches (data, numBytes);
}

juce::File nearestExistingFolder (juce::File folder)
{
    while (!folder.isDirectory() && folder.getParentDirectory() != folder)
        folder = folder.getParentDirectory();
    return folder;
}
} // namespace

std::atomic<bool>& FactoryPresetInstaller::installedThisProcess()
{
    static std::atomic<bool> installed{false};
    return installed;
}

std::atomic<PresetSaveCause>& FactoryPresetInstaller::troubleThisProcess()
{
    static std::atomic<PresetSaveCause> trouble{PresetSaveCause::unknown};
    return trouble;
}

PresetSaveCause FactoryPresetInstaller::installInto (const juce::File& factoryFolder)
{
    if (!factoryFolder.isDirectory() && factoryFolder.createDirectory().failed())
        return DiskTrouble::causeOf (0, nearestExistingFolder (factoryFolder), true);

    auto trouble = PresetSaveCause::unknown;

    // What first starts killed while writing left behind.
    WriterTemporaries::removeStaleIn (factoryFolder);

    for (const auto& preset : EmbeddedResources::factoryPresets())
    {
        const auto target = factoryFolder.getChildFile (preset.fileName);
        const auto parent = target.getParentDirectory();
        const auto size = static_cast<size_t> (preset.size);

        // A folder in the file's place cannot be replaced; a file already as shipped needs no
        // write (and no flush to disk on every host start).
        if (target.isDirectory() || holdsExactly (target, preset.data, size))
            continue;

        if (!parent.isDirectory() && parent.createDirectory().failed())
            continue;

        const auto writable = target.existsAsFile() ? target.hasWriteAccess() : parent.hasWriteAccess();

        if (!writable)
            continue;

        auto errorNumber = 0;
        const auto outcome = AtomicFileWriter::write (target, preset.data, size, juce::TemporaryFile::useHiddenFile,
                                                      8192, AtomicFileWriter::Commit::once, &errorNumber);

        if (outcome == AtomicFileWriter::Outcome::cannotOpenTemporaryFile ||
            outcome == AtomicFileWriter::Outcome::writeFailed)
            trouble = DiskTrouble::causeOf (errorNumber, parent,
                                            outcome == AtomicFileWriter::Outcome::cannotOpenTemporaryFile);
    }

    return trouble;
}
