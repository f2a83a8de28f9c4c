#pragma once

#include <juce_core/juce_core.h>

#include <fcntl.h>
#include <ftw.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// Files and folders named by bytes, as archives from other systems leave them: a name that is not
// UTF-8 cannot pass through juce::String without changing, so these never make one of it.
namespace RawFileNames
{
inline std::string in (const juce::File& folder, const std::string& name)
{
    return folder.getFullPathName().toStdString() + "/" + name;
}

inline std::string in (const std::string& folder, const std::string& name)
{
    return folder + "/" + name;
}

// Only when nothing is there yet.
inline bool makeFile (const std::string& path, const std::string& content)
{
    const auto descriptor = ::open (path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (descriptor < 0)
        return false;

    const auto written = ::write (descriptor, content.data(), content.size());
    ::close (descriptor);
    return written == (ssize_t)content.size();
}

inline bool makeFolder (const std::string& path)
{
    return ::mkdir (path.c_str(), 0755) == 0;
}

inline bool makeLink (const std::string& path, const std::string& target)
{
    return ::symlink (target.c_str(), path.c_str()) == 0;
}

inline bool exists (const std::string& path)
{
    struct stat info
    {
    };
    return ::lstat (path.c_str(), &info) == 0;
}

// The file's bytes, or "<missing>".
inline std::string contents (const std::string& path)
{
    const auto descriptor = ::open (path.c_str(), O_RDONLY);
    if (descriptor < 0)
        return "<missing>";

    std::string bytes;
    char buffer[4096];
    for (ssize_t got; (got = ::read (descriptor, buffer, sizeof (buffer))) > 0;)
        bytes.append (buffer, (size_t)got);

    ::close (descriptor);
    return bytes;
}

// The path and everything below it, links removed as links.
inline void removeTree (const std::string& path)
{
    ::nftw (
        path.c_str(),
        [] (const char* entry, const struct stat*, int type, struct FTW*)
        { return (type == FTW_DP ? ::rmdir (entry) : ::unlink (entry)), 0; },
        16, FTW_DEPTH | FTW_PHYS);
}

// Bytes shown as C escapes, for test output.
inline std::string escaped (const std::string& bytes)
{
    std::string shown;
    for (const auto c : bytes)
    {
        const auto byte = (unsigned char)c;
        if (byte >= 0x20 && byte < 0x7f && byte != '\\')
            shown += c;
        else
            shown += juce::String::formatted ("\\x%02X", byte).toStdString();
    }
    return shown;
}
} // namespace RawFileNames
