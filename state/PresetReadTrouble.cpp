/*
 * Finds which permission keeps a preset file from being read. find lists the folders from the
 * presets folder down to the file's parent and reports the first one that cannot be searched.
 * Otherwise it opens the file itself and reports only a refused permission.
 */
#include "state/PresetReadTrouble.h"

#include "state/DiskTrouble.h"
#include "state/RegularFileRead.h"
#include "state/SafeXml.h"

namespace PresetReadTrouble
{
Found find (const juce::File& file, const juce::File& presetsFolder)
{
    // The closed folder nearest the presets folder is the one to open up first.
    juce::Array<juce::File> folders;
    for (auto folder = file.getParentDirectory(); folder != folder.getParentDirectory();
         folder = folder.getParentDirectory())
    {
        // Inserting at the front puts the presets folder first and the file's parent last; a file
        // outside the presets folder gets every ancestor below the file system root.
        folders.insert (0, folder);
        if (folder == presetsFolder)
            break;
    }

    for (const auto& folder : folders)
        if (DiskTrouble::isUnsearchable (folder))
            return {Cause::folderClosed,
                    folder.isAChildOf (presetsFolder) ? folder.getRelativePathFrom (presetsFolder) : juce::String()};

    if (RegularFileRead::check (file, (size_t)SafeXml::maxTextBytes) == RegularFileRead::Outcome::noPermission)
        return {Cause::fileClosed, {}};

    return {};
}
} // namespace PresetReadTrouble
