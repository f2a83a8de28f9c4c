#pragma once

#include "state/PresetSaveResult.h"

#include <juce_core/juce_core.h>

#include <atomic>

// Writes the embedded factory presets into the factory folder, restoring any that were edited,
// damaged or removed, and leaving alone those already as shipped. A folder in a preset's place is
// left as it is, and every write is tried once. No failure stops the others: the plug-in then
// simply has fewer presets on disk, and what stood in the way is kept for the editor to tell.
struct FactoryPresetInstaller
{
    // Set by the first preset store of the process; never reset outside tests.
    static std::atomic<bool>& installedThisProcess();

    // What stood in the way of that store's installation (the disk full or read-only ...);
    // unknown when nothing did, or nothing could tell.
    static std::atomic<PresetSaveCause>& troubleThisProcess();

    // Checks every file on each call; the once-per-process rule is the caller's. Returns what
    // stood in the way of the last preset that could not be written.
    static PresetSaveCause installInto (const juce::File& factoryFolder);
};
