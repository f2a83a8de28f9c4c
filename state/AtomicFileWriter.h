#pragma once

#include <juce_core/juce_core.h>

// Replaces a file with new bytes without ever leaving a half-written or empty file behind: the
// bytes go to a temporary file next to the target, which replaces the target only when every
// write and the flush succeeded and it holds every byte.
struct AtomicFileWriter
{
    enum class Outcome
    {
        written,
        cannotOpenTemporaryFile,
        writeFailed,
        commitFailed
    };

    // JUCE's commit tries five times, 100 ms apart, for files another program holds open on some
    // systems (Windows); a commit that cannot work (a folder in the target's place) then costs
    // 400 ms. Elsewhere a commit is one rename either way.
    enum class Commit
    {
        retrying,
        once
    };

    // errorNumber, when given, gets the system's error number behind a failed open or write
    // (ENOSPC, EROFS, EACCES ...), or 0 when it is not known. bufferSize is the framework stream's,
    // where the bytes go through one (Windows); elsewhere they are written at once.
    static Outcome write (const juce::File& target, const void* data, size_t numBytes, int temporaryFileOptions,
                          size_t bufferSize, Commit commit = Commit::retrying, int* errorNumber = nullptr);
};
