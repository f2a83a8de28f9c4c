#pragma once

#include "ui/browser/PresetMenuEntry.h"
#include "ui/editor/PresetMenu.h"

#include <vector>

// The preset browser's rows from the grouped presets: each folder under its upper-cased header
// ("Factory" first), the user section under "USER PRESETS" (always there, also when empty), the
// loose presets after it, then a line and the save and delete actions. The row currentPath names
// carries the check mark: spelt exactly so, else the first differing only in letter case.
namespace PresetBrowserRows
{
// The key of the user section's header in the expanded flags.
inline const juce::String userSectionKey{"User Presets"};

std::vector<PresetMenuEntry> make (const PresetGroups& groups, const juce::String& currentPath);

// Factory presets cannot be deleted; an empty path can.
bool canDelete (const juce::String& currentPath);
} // namespace PresetBrowserRows
