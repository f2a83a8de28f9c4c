#include "state/AtomicFileWriter.h"

#include "state/WriterTemporaries.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#if !JUCE_WINDOWS
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace
{
// The numbers a cause is told for; any other is not known.
constexpr int toldErrorNumbers[]{ENOSPC, EDQUOT, EROFS, EACCES, EPERM, EIO};

int toldErrorNumber (int number)
{
    for (const auto told : toldErrorNumbers)
        if (number == told)
            return number;

    return 0;
}

#if JUCE_WINDOWS
// JUCE's streams keep only the system's text for an error; within one process each number has
// one text, so the number is found again by comparing them.
int errorNumberOf (const juce::Result& status)
{
    for (const auto number : toldErrorNumbers)
        if (status.getErrorMessage() == juce::String (std::strerror (number)))
            return number;

    return 0;
}
#else
// Every byte, then to disk, through the descriptor that holds the file (where a share's locks
// bind, writes through any other are refused); false with the reason when either fails. A full
// disk, or a full quota on a file server, may show only when flushed.
bool writeAndFlush (int descriptor, const void* data, size_t numBytes, int& errorNumber)
{
    const auto* bytes = static_cast<const char*> (data);

    for (size_t done = 0; done < numBytes;)
    {
        const auto written = ::write (descriptor, bytes + done, numBytes - done);

        if (written < 0 && errno == EINTR)
            continue;

        if (written <= 0)
        {
            errorNumber = written < 0 ? toldErrorNumber (errno) : 0;
            return false;
        }

        done += static_cast<size_t> (written);
    }

    if (::fsync (descriptor) != 0)
    {
        errorNumber = toldErrorNumber (errno);
        return false;
    }

    return true;
}
#endif

// A rename, or nothing. Where a rename fails, the framework copies the file over and, when the
// temporary cannot then be deleted, deletes the target: with a folder re-pointed in between (a
// linked User folder) that loses the preset, and the copy could write into a pipe or device.
bool replaceTarget (const juce::TemporaryFile& temporary, const juce::File& target, AtomicFileWriter::Commit commit)
{
#if JUCE_WINDOWS
    return commit == AtomicFileWriter::Commit::once ? temporary.getFile().replaceFileIn (target)
                                                    : temporary.overwriteTargetFileWithTemporary();
#else
    juce::ignoreUnused (commit);
    return std::rename (temporary.getFile().getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0;
#endif
}
} // namespace

AtomicFileWriter::Outcome AtomicFileWriter::write (const juce::File& target, const void* data, size_t numBytes,
                                                   int temporaryFileOptions, size_t bufferSize, Commit commit,
                                                   int* errorNumber)
{
    juce::TemporaryFile temporary (target, temporaryFileOptions);
    auto failed = [errorNumber] (Outcome outcome, int number)
    {
        if (errorNumber != nullptr)
            *errorNumber = number;
        return outcome;
    };

    // Held until after the rename, so another instance's sweep never takes this save's file.
    const WriterTemporaries::Claim claim (temporary.getFile());

    if (!claim.madeFile())
        return failed (Outcome::cannotOpenTemporaryFile, toldErrorNumber (claim.errorNumber()));

#if JUCE_WINDOWS
    {
        juce::FileOutputStream stream (temporary.getFile(), bufferSize);

        if (stream.failedToOpen())
            return failed (Outcome::cannotOpenTemporaryFile, errorNumberOf (stream.getStatus()));

        // A full disk often shows only when the buffer is flushed, so the flush's status decides.
        if (!stream.write (data, numBytes))
            return failed (Outcome::writeFailed, errorNumberOf (stream.getStatus()));

        stream.flush();

        if (stream.getStatus().failed())
            return failed (Outcome::writeFailed, errorNumberOf (stream.getStatus()));
    }

    // The stream reports a short write at flush time as success; the size does not lie. Checked
    // here, on the file this writer alone knows: once committed, the target may already be
    // another writer's (two hosts saving one preset at once), and its success is no failure.
    if (temporary.getFile().getSize() != static_cast<juce::int64> (numBytes))
        return failed (Outcome::writeFailed, 0);
#else
    juce::ignoreUnused (bufferSize);
    auto number = 0;

    if (!writeAndFlush (claim.descriptor(), data, numBytes, number))
        return failed (Outcome::writeFailed, number);

    // Checked on the file this writer alone knows: once committed, the target may already be
    // another writer's (two hosts saving one preset at once), and its success is no failure.
    struct stat written
    {
    };

    if (::fstat (claim.descriptor(), &written) != 0 || written.st_size != static_cast<off_t> (numBytes))
        return failed (Outcome::writeFailed, 0);
#endif

    const auto committed = replaceTarget (temporary, target, commit);

    return committed ? Outcome::written : failed (Outcome::commitFailed, 0);
}
