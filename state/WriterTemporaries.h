#pragma once

#include <juce_core/juce_core.h>

// The hidden temporary files the preset writer and the factory installer leave behind when a
// host is killed during a save or a first start. Nothing else ever lists or removes them, so they
// are removed here once stale: a name exactly as the writer makes it (".<name>_temp<hex>.tam"),
// a plain file with a single link (never a link, a folder, a pipe or another name for a user's
// file), last written long enough ago that no save of another instance can still be at it.
struct WriterTemporaries
{
    // Longer than any save takes, with room for a file server's clock running behind ours.
    static constexpr int staleAfterMinutes = 10;

    static bool isTemporaryName (const juce::String& fileName);

    // Removes the file named in the folder when it is one of them and stale; true when removed.
    static bool removeIfStale (const juce::File& folder, const juce::String& fileName);

    // Looks at every entry of the folder itself (not of its subfolders); the number removed.
    static int removeStaleIn (const juce::File& folder);
};
