#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The files with one extension under a folder, found without following linked folders (a link to
// "/" or back to its own folder would make the walk endless or take minutes) and within bounds on
// the depth and on the number of entries looked at, so a hostile or huge folder costs bounded time.
struct PresetFolderWalk
{
    struct Limits
    {
        int maxDepth = 8;       // folders below the starting one
        int maxEntries = 20000; // files and folders looked at, in all
    };

    struct Result
    {
        juce::StringArray relativePaths; // '/'-separated, extension included, in no particular order
        int entriesVisited = 0;
        bool complete = true; // false when a limit cut the walk short
    };

    static Result walk (const juce::File& folder, const juce::String& extension, Limits limits);
};
