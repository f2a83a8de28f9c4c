/*
 * Maps a failed save's system error number to a cause the user can act on, and asks the folder's
 * file system through stat, access and statvfs when the number is zero or not one of those
 * handled. Where statvfs is not available every probe answers false, so causeOf decides from the
 * error number alone: EACCES and EPERM then give folderReadOnly, and a zero or unhandled number
 * gives unknown.
 */
#include "state/DiskTrouble.h"

#include <cerrno>

#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#define QUARN_HAS_STATVFS 1
#else
#define QUARN_HAS_STATVFS 0
#endif

namespace
{
#if QUARN_HAS_STATVFS
bool fileSystemOf (const juce::File& folder, struct statvfs& info)
{
    return ::statvfs (folder.getFullPathName().toRawUTF8(), &info) == 0;
}
#endif

bool hasNoSpace (const juce::File& folder)
{
#if QUARN_HAS_STATVFS
    struct statvfs info
    {
    };
    // f_bavail counts only the blocks free to unprivileged users, so a disk with just its reserved
    // blocks left counts as full; a failed statvfs answers false.
    return fileSystemOf (folder, info) && info.f_bavail == 0;
#else
    juce::ignoreUnused (folder);
    return false;
#endif
}

// File systems that do not count their file entries report none at all.
bool hasNoFreeFileEntries (const juce::File& folder)
{
#if QUARN_HAS_STATVFS
    struct statvfs info
    {
    };
    return fileSystemOf (folder, info) && info.f_files > 0 && info.f_favail == 0;
#else
    juce::ignoreUnused (folder);
    return false;
#endif
}
} // namespace

namespace DiskTrouble
{
bool isClosed (const juce::File& folder)
{
#if QUARN_HAS_STATVFS
    struct stat info
    {
    };
    // Only a refused stat counts: a missing folder or any other error answers false, and errno is
    // read straight after the failing call.
    return ::stat (folder.getFullPathName().toRawUTF8(), &info) != 0 && errno == EACCES;
#else
    juce::ignoreUnused (folder);
    return false;
#endif
}

bool isUnsearchable (const juce::File& folder)
{
#if QUARN_HAS_STATVFS
    // A non-folder answers false before access runs, so errno is only consulted after access has
    // failed.
    return folder.isDirectory() && ::access (folder.getFullPathName().toRawUTF8(), X_OK) != 0 && errno == EACCES;
#else
    juce::ignoreUnused (folder);
    return false;
#endif
}

bool isReadOnlyDisk (const juce::File& folder)
{
#if QUARN_HAS_STATVFS
    struct statvfs info
    {
    };
    return fileSystemOf (folder, info) && (info.f_flag & ST_RDONLY) != 0;
#else
    juce::ignoreUnused (folder);
    return false;
#endif
}

PresetSaveCause causeOf (int errorNumber, const juce::File& folder, bool creating)
{
    switch (errorNumber)
    {
    case ENOSPC:
        // A new file needs a free entry as well as space; which one ran out decides the advice.
        return creating && hasNoFreeFileEntries (folder) ? PresetSaveCause::noFreeFileEntries
                                                         : PresetSaveCause::diskFull;
    // A quota that is used up is reported like a full disk.
    case EDQUOT:
        return PresetSaveCause::diskFull;
    case EROFS:
        return PresetSaveCause::diskReadOnly;
    case EACCES:
    case EPERM:
        // A refusal on a read-only mount points at the disk; otherwise it points at the folder's
        // own permissions.
        return isReadOnlyDisk (folder) ? PresetSaveCause::diskReadOnly : PresetSaveCause::folderReadOnly;
    default:
        break;
    }

    // A short write reports no number.
    if (hasNoSpace (folder))
        return PresetSaveCause::diskFull;

    // Only creating a file needs a free entry: causeOf (0, folder, false) on a disk with space
    // returns unknown even when no entries are left.
    if (creating && hasNoFreeFileEntries (folder))
        return PresetSaveCause::noFreeFileEntries;

    return PresetSaveCause::unknown;
}
} // namespace DiskTrouble
