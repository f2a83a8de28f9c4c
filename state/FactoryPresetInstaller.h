#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

// Writes the embedded factory presets into the factory folder, restoring any that were edited,
// damaged or removed, and leaving alone those already as shipped. A folder in a preset's place is
// left as it is, and every write is tried once. Every failure is silent: the plug-in then simply
// has fewer presets on disk.
struct FactoryPresetInstaller
{
    // Set by the first preset store of the process; never reset outside tests.
    static std::atomic<bool>& installedThisProcess();

    // Checks every file on each call; the once-per-process rule is the caller's.
    static void installInto (const juce::File& factoryFolder);
};
