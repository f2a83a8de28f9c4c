#pragma once

#include <juce_core/juce_core.h>

#include <cerrno>

#if JUCE_LINUX
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>
#endif

// A small tmpfs mounted over a folder for the life of the object, to make writes fail the way a
// full or read-only disk does (as root, file permissions deny nothing). Unmounted on destruction.
class ScopedTmpfs
{
public:
    ScopedTmpfs (const juce::File& mountPoint, const char* mountOptions)
        : folder (mountPoint)
        , options (mountOptions)
    {
#if JUCE_LINUX
        folder.createDirectory();
        mounted = ::mount ("tmpfs", path(), "tmpfs", 0, options) == 0;
#endif
    }

    ~ScopedTmpfs()
    {
#if JUCE_LINUX
        if (mounted)
            ::umount2 (path(), MNT_DETACH);
#endif
    }

    bool isMounted() const noexcept
    {
        return mounted;
    }

    bool remountReadOnly()
    {
#if JUCE_LINUX
        return mounted && ::mount ("tmpfs", path(), "tmpfs", MS_REMOUNT | MS_RDONLY, options) == 0;
#else
        return false;
#endif
    }

    // Writes a filler file until no block is left; true when the disk ended up full.
    bool fill()
    {
#if JUCE_LINUX
        const auto filler = folder.getChildFile ("filler");
        const auto fd = ::open (filler.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

        if (fd < 0)
            return false;

        char block[4096]{};
        ssize_t written = 0;

        do
            written = ::write (fd, block, sizeof (block));
        while (written > 0);

        const auto full = written < 0 && errno == ENOSPC;
        ::close (fd);
        return full;
#else
        return false;
#endif
    }

private:
    const char* path() const
    {
        return folder.getFullPathName().toRawUTF8();
    }

    juce::File folder;
    const char* options;
    bool mounted = false;
};

#define SKIP_UNLESS_MOUNTED(tmpfs)                                                                                     \
    if (!(tmpfs).isMounted())                                                                                          \
    GTEST_SKIP() << "mounting a tmpfs is not permitted here"
