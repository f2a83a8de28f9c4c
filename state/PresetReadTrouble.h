#pragma once

#include <juce_core/juce_core.h>

// Why a preset file cannot be read, where the disk tells: the file or a folder on its way closed
// to the user. The user is then told to look at the permissions, not that the preset is damaged
// or gone.
namespace PresetReadTrouble
{
enum class Cause
{
    none,        // readable as far as permissions go, or missing
    fileClosed,  // the file's own permissions
    folderClosed // a folder on its way cannot be looked into
};

struct Found
{
    Cause cause = Cause::none;
    juce::String folder; // folderClosed: that folder below the presets folder, "" for the presets folder
};

Found find (const juce::File& file, const juce::File& presetsFolder);
} // namespace PresetReadTrouble
