#include "state/WriterTemporaries.h"

#include "state/Utf8Text.h"

#include <cstring>

#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace
{
constexpr char extension[] = ".tam";
constexpr char marker[] = "_temp";
constexpr size_t extensionLength = sizeof (extension) - 1;
constexpr size_t markerLength = sizeof (marker) - 1;

bool isDigit (char c)
{
    return c >= '0' && c <= '9';
}

bool isHexDigit (char c)
{
    return isDigit (c) || (c >= 'a' && c <= 'f');
}

// The framework's temporary file names: the target's name, "_temp", a random number in lower-case
// hex of up to eight digits and, when that name was taken, a count from 2 (after an underscore when
// the hex ends in a digit).
bool isTemporaryTail (const char* tail, size_t length)
{
    size_t hexDigits = 0;
    auto lastLetter = -1;

    while (hexDigits < length && isHexDigit (tail[hexDigits]))
    {
        if (!isDigit (tail[hexDigits]))
            lastLetter = static_cast<int> (hexDigits);
        ++hexDigits;
    }

    if (hexDigits == 0)
        return false;

    const auto* count = tail + hexDigits;
    const auto countLength = length - hexDigits;

    if (countLength == 0)
        return hexDigits <= 8 || (lastLetter >= 0 && lastLetter < 8);

    if (hexDigits > 8 || lastLetter >= static_cast<int> (hexDigits) - 1 || countLength < 2 || count[0] != '_' ||
        count[1] == '0')
        return false;

    for (size_t i = 1; i < countLength; ++i)
        if (!isDigit (count[i]))
            return false;

    return true;
}

juce::Time staleBefore()
{
    return juce::Time::getCurrentTime() - juce::RelativeTime::minutes (WriterTemporaries::staleAfterMinutes);
}
} // namespace

bool WriterTemporaries::isTemporaryName (const char* rawName)
{
    const auto length = std::strlen (rawName);

    if (length < 1 + extensionLength || rawName[0] != '.' ||
        std::memcmp (rawName + length - extensionLength, extension, extensionLength) != 0 ||
        !Utf8Text::isValid (rawName, length))
        return false;

    // The last "_temp" of the name between its full stop and the extension, after at least one byte.
    const auto* body = rawName + 1;
    const auto bodyLength = length - 1 - extensionLength;

    for (auto at = bodyLength; at-- > 1;)
        if (at + markerLength <= bodyLength && std::memcmp (body + at, marker, markerLength) == 0)
            return isTemporaryTail (body + at + markerLength, bodyLength - at - markerLength);

    return false;
}

#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
namespace
{
bool isLoneFile (const struct stat& info)
{
    return S_ISREG (info.st_mode) && info.st_nlink == 1;
}

bool isStale (const struct stat& info)
{
    return juce::Time (static_cast<juce::int64> (info.st_mtime) * 1000) < staleBefore();
}

bool isSameFile (const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes the entry of that name in the folder open as folderDescriptor when it is a stale
// temporary that no writer holds.
bool removeIfStale (int folderDescriptor, const char* name)
{
    struct stat seen
    {
    };

    // The entry itself, never what a link in its place points to; nothing else is opened.
    if (::fstatat (folderDescriptor, name, &seen, AT_SYMLINK_NOFOLLOW) != 0 || !isLoneFile (seen) || !isStale (seen))
        return false;

    // Opened only to ask for the writer's hold, without waiting even if a pipe or a device was put
    // in the file's place meanwhile.
    const auto descriptor =
        ::openat (folderDescriptor, name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);

    if (descriptor < 0)
        return false;

    struct stat held
    {
    };
    struct stat named
    {
    };

    // Held by us from here, so no writer can be at it; still the entry looked at, and still stale
    // (a writer may have finished with it just before). A shared hold is enough against a writer's
    // and, unlike an exclusive one, needs no write access where a file server keeps the locks (NFS).
    const auto removed = ::flock (descriptor, LOCK_SH | LOCK_NB) == 0 && ::fstat (descriptor, &held) == 0 &&
                         isSameFile (seen, held) && isLoneFile (held) && isStale (held) &&
                         ::fstatat (folderDescriptor, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
                         isSameFile (named, held) && ::unlinkat (folderDescriptor, name, 0) == 0;

    ::close (descriptor);
    return removed;
}
} // namespace

int WriterTemporaries::removeStaleIn (const juce::File& folder)
{
    // The folder may itself be a link (a User folder linked to a synced one); everything in it is
    // then reached through this descriptor alone.
    const auto folderDescriptor =
        ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);

    if (folderDescriptor < 0)
        return 0;

    auto* dir = ::fdopendir (folderDescriptor);

    if (dir == nullptr)
    {
        ::close (folderDescriptor);
        return 0;
    }

    auto removed = 0;

    while (const auto* entry = ::readdir (dir))
        if ((entry->d_type == DT_REG || entry->d_type == DT_UNKNOWN) && isTemporaryName (entry->d_name) &&
            removeIfStale (folderDescriptor, entry->d_name))
            ++removed;

    ::closedir (dir);
    return removed;
}

WriterTemporaries::Claim::Claim (const juce::File& temporaryFile)
{
    handle = ::open (temporaryFile.getFullPathName().toRawUTF8(),
                     O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0644);
    made = handle >= 0;
    error = made ? 0 : errno;

    // Where the file system has no such locks, the age rule alone stands, as it did before.
    if (made)
        (void)::flock (handle, LOCK_EX | LOCK_NB);
}

WriterTemporaries::Claim::~Claim()
{
    if (handle >= 0)
        ::close (handle);
}
#else
int WriterTemporaries::removeStaleIn (const juce::File& folder)
{
    auto removed = 0;

    for (const auto& entry :
         juce::RangedDirectoryIterator (folder, false, juce::String (".*") + marker + "*" + extension,
                                        juce::File::findFiles, juce::File::FollowSymlinks::no))
    {
        const auto file = entry.getFile();

        if (isTemporaryName (file.getFileName().toRawUTF8()) && !file.isSymbolicLink() && file.existsAsFile() &&
            file.getLastModificationTime() < staleBefore() && file.deleteFile())
            ++removed;
    }

    return removed;
}

// A file open for writing there cannot be deleted, which is the hold.
WriterTemporaries::Claim::Claim (const juce::File&)
    : made (true)
{
}

WriterTemporaries::Claim::~Claim() = default;
#endif
