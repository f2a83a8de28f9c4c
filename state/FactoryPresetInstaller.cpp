#include "state/FactoryPresetInstaller.h"

#include "state/AtomicFileWriter.h"
#include "state/EmbeddedResources.h"
#include "state/WriterTemporaries.h"

namespace
{
// The size is compared first, so a large file, a pipe or a device is never read.
bool holdsExactly (const juce::File& file, const void* data, size_t numBytes)
{
    if (!file.existsAsFile() || file.getSize() != static_cast<juce::int64> (numBytes))
        return false;

    juce::MemoryBlock onDisk;
    return file.loadFileAsData (onDisk) && onDisk.matches (data, numBytes);
}
} // namespace

std::atomic<bool>& FactoryPresetInstaller::installedThisProcess()
{
    static std::atomic<bool> installed{false};
    return installed;
}

void FactoryPresetInstaller::installInto (const juce::File& factoryFolder)
{
    if (!factoryFolder.isDirectory() && factoryFolder.createDirectory().failed())
        return;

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

        AtomicFileWriter::write (target, preset.data, size, juce::TemporaryFile::useHiddenFile, 8192,
                                 AtomicFileWriter::Commit::once);
    }
}
