#include "state/FactoryPresetInstaller.h"

#include "state/AtomicFileWriter.h"
#include "state/EmbeddedResources.h"

std::atomic<bool>& FactoryPresetInstaller::installedThisProcess()
{
    static std::atomic<bool> installed{false};
    return installed;
}

void FactoryPresetInstaller::installInto (const juce::File& factoryFolder)
{
    if (!factoryFolder.isDirectory() && factoryFolder.createDirectory().failed())
        return;

    for (const auto& preset : EmbeddedResources::factoryPresets())
    {
        const auto target = factoryFolder.getChildFile (preset.fileName);
        const auto parent = target.getParentDirectory();

        if (!parent.isDirectory() && parent.createDirectory().failed())
            continue;

        const auto writable = target.existsAsFile() ? target.hasWriteAccess() : parent.hasWriteAccess();

        if (!writable)
            continue;

        AtomicFileWriter::write (target, preset.data, static_cast<size_t> (preset.size),
                                 juce::TemporaryFile::useHiddenFile, 8192);
    }
}
