#include "state/RegularFileRead.h"

#if JUCE_WINDOWS
namespace RegularFileRead
{
// Opening a file here never waits on a writer; folders and devices do not open as files.
Outcome check (const juce::File& file, size_t maxBytes)
{
    juce::FileInputStream in (file);
    if (!in.openedOk())
        return file.exists() ? Outcome::failed : Outcome::missing;

    return in.getTotalLength() > (juce::int64)maxBytes ? Outcome::tooLarge : Outcome::read;
}

Outcome read (const juce::File& file, size_t maxBytes, juce::MemoryBlock& bytes)
{
    bytes.reset();
    if (const auto outcome = check (file, maxBytes); outcome != Outcome::read)
        return outcome;

    juce::FileInputStream in (file);
    if (!in.openedOk())
        return Outcome::failed;

    if (in.readIntoMemoryBlock (bytes, (juce::int64)maxBytes + 1) > maxBytes)
    {
        bytes.reset();
        return Outcome::tooLarge;
    }
    return Outcome::read;
}
} // namespace RegularFileRead
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
using RegularFileRead::Outcome;

Outcome outcomeOfErrno (int errorNumber)
{
    switch (errorNumber)
    {
    case ENOENT:
    case ENOTDIR:
        return Outcome::missing;
    case EACCES:
    case EPERM:
        return Outcome::noPermission;
    // There, but nothing a file can be read from: a socket, a device without its driver, links
    // that lead round in a loop.
    case ENXIO:
    case ENODEV:
    case ELOOP:
        return Outcome::notARegularFile;
    default:
        return Outcome::failed;
    }
}

// The descriptor of an opened regular file within the limit, closed when it goes.
struct OpenedFile
{
    OpenedFile (const juce::File& file, size_t maxBytes)
    {
        // Links are followed: linked preset folders and files are meant to work. A terminal linked
        // in must not become the host's controlling terminal.
        fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
        {
            outcome = outcomeOfErrno (errno);
            return;
        }

        struct stat info
        {
        };
        if (::fstat (fd, &info) != 0)
            outcome = Outcome::failed;
        else if (!S_ISREG (info.st_mode))
            outcome = Outcome::notARegularFile;
        else if (info.st_size < 0 || (juce::uint64)info.st_size > (juce::uint64)maxBytes)
            outcome = Outcome::tooLarge;
        else
            size = (size_t)info.st_size;
    }

    ~OpenedFile()
    {
        if (fd >= 0)
            ::close (fd);
    }

    int fd = -1;
    size_t size = 0;
    Outcome outcome = Outcome::read;

    JUCE_DECLARE_NON_COPYABLE (OpenedFile)
};
} // namespace

namespace RegularFileRead
{
Outcome check (const juce::File& file, size_t maxBytes)
{
    return OpenedFile (file, maxBytes).outcome;
}

Outcome read (const juce::File& file, size_t maxBytes, juce::MemoryBlock& bytes)
{
    bytes.reset();
    OpenedFile opened (file, maxBytes);
    if (opened.outcome != Outcome::read)
        return opened.outcome;

    // One byte beyond the limit tells a file that grew past it since the check.
    juce::MemoryBlock data (juce::jmin (opened.size, maxBytes) + 1);
    size_t total = 0;

    while (total < data.getSize())
    {
        const auto n = ::read (opened.fd, static_cast<char*> (data.getData()) + total, data.getSize() - total);
        if (n == 0)
            break;
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            return outcomeOfErrno (errno);
        }

        total += (size_t)n;
        if (total == data.getSize() && total <= maxBytes)
            data.ensureSize (juce::jmin (total * 2, maxBytes + 1));
    }

    if (total > maxBytes)
        return Outcome::tooLarge;

    data.setSize (total);
    bytes.swapWith (data);
    return Outcome::read;
}
} // namespace RegularFileRead
#endif
