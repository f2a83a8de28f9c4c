#include "state/AtomicFileWriter.h"

AtomicFileWriter::Outcome AtomicFileWriter::write (const juce::File& target, const void* data, size_t numBytes,
                                                   int temporaryFileOptions, size_t bufferSize, Commit commit)
{
    juce::TemporaryFile temporary (target, temporaryFileOptions);

    {
        juce::FileOutputStream stream (temporary.getFile(), bufferSize);

        if (stream.failedToOpen())
            return Outcome::cannotOpenTemporaryFile;

        // A full disk often shows only when the buffer is flushed, so the flush's status decides.
        if (!stream.write (data, numBytes))
            return Outcome::writeFailed;

        stream.flush();

        if (stream.getStatus().failed())
            return Outcome::writeFailed;
    }

    // The stream reports a short write at flush time as success; the size does not lie.
    if (temporary.getFile().getSize() != static_cast<juce::int64> (numBytes))
        return Outcome::writeFailed;

    const auto committed = commit == Commit::once ? temporary.getFile().replaceFileIn (target)
                                                  : temporary.overwriteTargetFileWithTemporary();

    if (!committed)
        return Outcome::commitFailed;

    if (!target.existsAsFile() || target.getSize() != static_cast<juce::int64> (numBytes))
        return Outcome::commitFailed;

    return Outcome::written;
}
