#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <vector>

// One preset as the editor lists it: its path ("Factory/Default"), the name it is shown with (the
// whole path in the flat list, the part after the last '/' inside a folder) and whether it is a
// factory preset.
struct PresetListEntry
{
    juce::String path;
    juce::String name;
    bool isFactory = false;
};

// The presets grouped by their first folder, and those lying outside any folder.
struct PresetGroups
{
    std::map<juce::String, std::vector<PresetListEntry>> folders;
    std::vector<PresetListEntry> rootEntries;
};

// The order the editor shows and steps through presets in: numbers inside names in numeric order
// ("Preset 2" before "Preset 10"), letters ignoring case, the factory folder first with its
// Default preset on top, the user folder after every other folder and loose presets last. Pure
// functions of the listing, so the preset browser and the "<" and ">" buttons agree.
namespace PresetMenu
{
// The store's listing as the editor's cached list, in natural order; never empty.
std::vector<PresetListEntry> makePresetList (const juce::StringArray& listedPaths);

// "User/Sub/Bass" gives the folder "User" and the name "Bass"; false without both.
bool splitPresetPath (const juce::String& path, juce::String& folder, juce::String& name);

PresetGroups groupPresetsByFolder (const std::vector<PresetListEntry>& presetList);

// The folder names in the order they are shown: "Factory" first, "User" (exactly so) last; other
// spellings of "User" are left out.
juce::StringArray folderSequence (const PresetGroups& groups);

// Every path of the list in menu order.
std::vector<juce::String> pathsInMenuOrder (const std::vector<PresetListEntry>& presetList);

// Which of these paths a stored preset path names: the one spelt exactly so, else the first that
// differs only in letter case (a project saved where case did not matter), else -1. Linux keeps
// "Kick" and "kick" apart, so an exact match must win over an earlier one in another case.
int indexOfPath (const std::vector<juce::String>& paths, const juce::String& path);

// Case-insensitive natural comparison, as a "less than".
bool naturalLess (const juce::String& a, const juce::String& b);
} // namespace PresetMenu
