#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The files with one extension under a folder, within bounds on the depth and on the number of
// entries looked at, so a hostile or huge folder costs bounded time. Folders named first are
// walked first, each with a bound of its own, so a huge folder beside them cannot hide them.
// Linked folders are followed (a User folder linked to a synced one is how presets travel between
// machines), but a folder reached a second time by its real path is not entered again, and a link
// to a folder that holds the link (to "/", back to an outer folder) is not entered at all. Hidden
// entries (a leading full stop: the writer's temporary files, a user's or a sync tool's own) are
// never listed. A name that is not valid UTF-8 (bytes from an archive made on another system) is
// left out, and a folder of such a name is not entered: it could be neither shown nor handed back
// as the exact file it came from.
struct PresetFolderWalk
{
    struct Limits
    {
        int maxDepth = 8;       // folders below the starting one
        int maxEntries = 20000; // files and folders looked at, per tree
    };

    struct Result
    {
        juce::StringArray relativePaths;           // '/'-separated, extension included, in no particular order
        juce::StringArray unreadableFolders;       // '/'-separated, relative; "" for the starting folder
        juce::StringArray cutFolders;              // the same: per tree, what took it over, then one folder too deep
        juce::StringArray foldersWithInvalidNames; // the same: holding a file or folder left out for its name
        int entriesVisited = 0;
        bool complete = true; // false when a limit cut the walk short
    };

    // firstFolders: names of folders directly in the starting one, each walked as a tree of its
    // own before the rest; everything else is one tree.
    static Result walk (const juce::File& folder, const juce::String& extension, Limits limits,
                        const juce::StringArray& firstFolders = {});
};
