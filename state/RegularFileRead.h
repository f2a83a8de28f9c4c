#pragma once

#include <juce_core/juce_core.h>

// Reading a file from the user's disk without ever waiting on it. What a path names can change
// between any check and the open (a linked folder re-pointed, a file replaced), and opening a
// FIFO waits for a writer that may never come: so the file is opened without blocking and its
// type and size are taken from what was opened, not from the path. Only a regular file within the
// size limit is read.
namespace RegularFileRead
{
enum class Outcome
{
    read,
    missing,         // nothing there, or a folder on the way is not one
    noPermission,    // the file, or a folder on its way, is closed to the user
    notARegularFile, // a folder, FIFO, device, socket or link loop
    tooLarge,        // over the limit, or grew past it while being read
    failed           // any other error of the system
};

// Opens and looks at the file without reading it.
Outcome check (const juce::File& file, size_t maxBytes);

// The whole file into bytes (emptied first); bytes is left empty unless the outcome is read.
Outcome read (const juce::File& file, size_t maxBytes, juce::MemoryBlock& bytes);
} // namespace RegularFileRead
