#include "state/WriterTemporaries.h"

#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace
{
const juce::String extension (".tam");
const juce::String marker ("_temp");

bool isHexDigit (juce::juce_wchar c)
{
    return juce::CharacterFunctions::isDigit (c) || (c >= 'a' && c <= 'f');
}

// The framework's temporary file names: the target's name, "_temp", a random number in lower-case
// hex of up to eight digits and, when that name was taken, a count from 2 (after an underscore when
// the hex ends in a digit).
bool isTemporaryTail (const juce::String& tail)
{
    auto hexDigits = 0;
    auto lastLetter = -1;

    while (hexDigits < tail.length() && isHexDigit (tail[hexDigits]))
    {
        if (!juce::CharacterFunctions::isDigit (tail[hexDigits]))
            lastLetter = hexDigits;
        ++hexDigits;
    }

    if (hexDigits == 0)
        return false;

    const auto count = tail.substring (hexDigits);

    if (count.isEmpty())
        return hexDigits <= 8 || (lastLetter >= 0 && lastLetter < 8);

    return hexDigits <= 8 && lastLetter < hexDigits - 1 && count.length() > 1 && count[0] == '_' && count[1] != '0' &&
           count.substring (1).containsOnly ("0123456789");
}

juce::Time staleBefore()
{
    return juce::Time::getCurrentTime() - juce::RelativeTime::minutes (WriterTemporaries::staleAfterMinutes);
}
} // namespace

bool WriterTemporaries::isTemporaryName (const juce::String& fileName)
{
    if (!fileName.startsWithChar ('.') || !fileName.endsWith (extension))
        return false;

    const auto body = fileName.substring (1, fileName.length() - extension.length());
    const auto at = body.lastIndexOf (marker);

    return at > 0 && isTemporaryTail (body.substring (at + marker.length()));
}

#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
bool WriterTemporaries::removeIfStale (const juce::File& folder, const juce::String& fileName)
{
    if (!isTemporaryName (fileName))
        return false;

    // The entry itself, never what a link in its place points to.
    const auto path = folder.getChildFile (fileName).getFullPathName();
    struct stat info
    {
    };

    if (::lstat (path.toRawUTF8(), &info) != 0 || !S_ISREG (info.st_mode) || info.st_nlink != 1)
        return false;

    if (juce::Time (static_cast<juce::int64> (info.st_mtime) * 1000) >= staleBefore())
        return false;

    return ::unlink (path.toRawUTF8()) == 0;
}

int WriterTemporaries::removeStaleIn (const juce::File& folder)
{
    auto* dir = ::opendir (folder.getFullPathName().toRawUTF8());

    if (dir == nullptr)
        return 0;

    auto removed = 0;

    while (const auto* entry = ::readdir (dir))
        if (entry->d_name[0] == '.' && (entry->d_type == DT_REG || entry->d_type == DT_UNKNOWN) &&
            removeIfStale (folder, juce::String (juce::CharPointer_UTF8 (entry->d_name))))
            ++removed;

    ::closedir (dir);
    return removed;
}
#else
bool WriterTemporaries::removeIfStale (const juce::File& folder, const juce::String& fileName)
{
    if (!isTemporaryName (fileName))
        return false;

    const auto file = folder.getChildFile (fileName);

    return !file.isSymbolicLink() && file.existsAsFile() && file.getLastModificationTime() < staleBefore() &&
           file.deleteFile();
}

int WriterTemporaries::removeStaleIn (const juce::File& folder)
{
    auto removed = 0;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, ".*" + marker + "*" + extension,
                                                            juce::File::findFiles, juce::File::FollowSymlinks::no))
        if (removeIfStale (folder, entry.getFile().getFileName()))
            ++removed;

    return removed;
}
#endif
