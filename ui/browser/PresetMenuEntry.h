#pragma once

#include <juce_core/juce_core.h>

// What one row of the preset browser is.
namespace PresetMenuEntryKind
{
enum : int
{
    folderHeader = 0,
    preset = 1,
    separator = 2,
    saveRow = 3,
    deleteRow = 4
};
} // namespace PresetMenuEntryKind

// One row of the preset browser. A preset row carries the path it applies and the name it shows;
// a folder header carries its key into the expanded flags as path and its upper-cased label as
// name; the separator and the two action rows carry nothing.
struct PresetMenuEntry
{
    int kind = PresetMenuEntryKind::preset;
    juce::String path;
    juce::String name;
    bool isCurrent = false;
    bool isFactory = false;
};
