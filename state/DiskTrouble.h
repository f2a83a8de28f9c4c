#pragma once

#include "state/PresetSaveResult.h"

#include <juce_core/juce_core.h>

// What on the disk stood in the way of a save, found from the system's error number and, where
// that does not tell, from the folder's file system: the user is told what to fix.
namespace DiskTrouble
{
// The folder, or one on its way, exists but cannot be looked into (its permissions).
bool isClosed (const juce::File& folder);

// The folder can be reached but not looked into: no file in it can be read or made.
bool isUnsearchable (const juce::File& folder);

// The folder lies on a file system mounted read-only.
bool isReadOnlyDisk (const juce::File& folder);

// The cause behind a failed open (creating) or write of a file in the folder.
PresetSaveCause causeOf (int errorNumber, const juce::File& folder, bool creating);
} // namespace DiskTrouble
