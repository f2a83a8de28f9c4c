#include "state/PresetFolderWalk.h"

#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
#include <dirent.h>
#include <sys/stat.h>
#endif

namespace
{
enum class EntryKind
{
    file,
    folder,
    linkedFolder
};

struct Pending
{
    juce::File folder;
    juce::String prefix;
    int depth;
};

// Calls found (name, kind) for each entry of one folder, stopping when it returns false.
template <typename Found>
void listFolder (const juce::File& folder, Found&& found)
{
#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
    // The entry's type comes with its name here, so only links and file systems that do not tell
    // cost a look at the entry itself; JUCE's iterator looks at every entry twice.
    auto* dir = ::opendir (folder.getFullPathName().toRawUTF8());

    if (dir == nullptr)
        return;

    while (const auto* entry = ::readdir (dir))
    {
        const juce::String name (juce::CharPointer_UTF8 (entry->d_name));

        if (name == "." || name == "..")
            continue;

        auto kind = entry->d_type == DT_DIR ? EntryKind::folder : EntryKind::file;

        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN)
        {
            const auto path = folder.getChildFile (name).getFullPathName();
            struct stat info
            {
            };

            if (::stat (path.toRawUTF8(), &info) == 0 && S_ISDIR (info.st_mode))
                kind = ::lstat (path.toRawUTF8(), &info) == 0 && S_ISLNK (info.st_mode) ? EntryKind::linkedFolder
                                                                                        : EntryKind::folder;
        }

        if (!found (name, kind))
            break;
    }

    ::closedir (dir);
#else
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories,
                                                            juce::File::FollowSymlinks::no))
    {
        const auto& file = entry.getFile();
        const auto kind = !entry.isDirectory()    ? EntryKind::file
                          : file.isSymbolicLink() ? EntryKind::linkedFolder
                                                  : EntryKind::folder;

        if (!found (file.getFileName(), kind))
            break;
    }
#endif
}
} // namespace

PresetFolderWalk::Result PresetFolderWalk::walk (const juce::File& start, const juce::String& extension, Limits limits)
{
    Result result;
    std::vector<Pending> pending{{start, {}, 0}};
    const auto caseSensitive = juce::File::areFileNamesCaseSensitive();

    auto full = false;

    while (!pending.empty() && !full)
    {
        auto current = std::move (pending.back());
        pending.pop_back();

        listFolder (current.folder,
                    [&] (const juce::String& name, EntryKind kind)
                    {
                        if (result.entriesVisited == limits.maxEntries)
                        {
                            full = true;
                            result.complete = false;
                            return false;
                        }

                        ++result.entriesVisited;

                        if (kind == EntryKind::folder)
                        {
                            if (current.depth < limits.maxDepth)
                                pending.push_back ({current.folder.getChildFile (name), current.prefix + name + "/",
                                                    current.depth + 1});
                            else
                                result.complete = false;
                        }
                        else if (kind == EntryKind::file &&
                                 (caseSensitive ? name.endsWith (extension) : name.endsWithIgnoreCase (extension)))
                        {
                            result.relativePaths.add (current.prefix + name);
                        }

                        return true;
                    });
    }

    return result;
}
