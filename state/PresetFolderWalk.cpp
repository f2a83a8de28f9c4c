#include "state/PresetFolderWalk.h"

#include <map>
#include <set>

#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
#include <cerrno>
#include <climits>
#include <cstdlib>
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
    juce::String realPath; // the folder's path with every link resolved
    int depth;
    size_t tree; // whose bound its entries count against
};

#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
using FolderKey = std::pair<dev_t, ino_t>;

// The folder itself, whichever path led to it.
bool keyOf (const juce::File& folder, FolderKey& key)
{
    struct stat info
    {
    };

    if (::stat (folder.getFullPathName().toRawUTF8(), &info) != 0)
        return false;

    key = {info.st_dev, info.st_ino};
    return true;
}

juce::String realPathOf (const juce::File& folder)
{
    char resolved[PATH_MAX];
    return ::realpath (folder.getFullPathName().toRawUTF8(), resolved) != nullptr
               ? juce::String (juce::CharPointer_UTF8 (resolved))
               : juce::String();
}

// Calls found (name, kind) for each entry of one folder, stopping when it returns false; false
// when the folder exists but cannot be read.
template <typename Found>
bool listFolder (const juce::File& folder, Found&& found)
{
    // The entry's type comes with its name here, so only links and file systems that do not tell
    // cost a look at the entry itself; JUCE's iterator looks at every entry twice.
    auto* dir = ::opendir (folder.getFullPathName().toRawUTF8());

    if (dir == nullptr)
        return errno == ENOENT || errno == ENOTDIR;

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
    return true;
}
#else
using FolderKey = juce::String;

juce::String realPathOf (const juce::File& folder)
{
    return folder.getLinkedTarget().getFullPathName();
}

bool keyOf (const juce::File& folder, FolderKey& key)
{
    key = realPathOf (folder);
    return folder.isDirectory();
}

template <typename Found>
bool listFolder (const juce::File& folder, Found&& found)
{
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

    return true;
}
#endif

// Whether a link's target holds the folder the link lies in: entering it would walk out of the
// tree and back into it.
bool holds (const juce::String& outerRealPath, const juce::String& innerRealPath)
{
    const auto separator = juce::File::getSeparatorString();
    const auto outer = outerRealPath.endsWith (separator) ? outerRealPath : outerRealPath + separator;
    return innerRealPath == outerRealPath || innerRealPath.startsWith (outer);
}
} // namespace

PresetFolderWalk::Result PresetFolderWalk::walk (const juce::File& start, const juce::String& extension, Limits limits,
                                                 const juce::StringArray& firstFolders)
{
    Result result;
    std::set<FolderKey> entered;

    // Real folders are walked first and linked ones after them in the order of their paths, so
    // what a folder reached twice is listed under does not depend on the order entries come in.
    std::vector<Pending> pending;
    std::map<juce::String, Pending> linked;

    if (FolderKey key; keyOf (start, key))
        entered.insert (key);

    const auto startRealPath = realPathOf (start);
    pending.push_back ({start, {}, startRealPath, 0, 0});

    // Entered here, not found while listing the starting folder, which might run out first. The
    // last pushed is walked first.
    for (auto i = firstFolders.size(); --i >= 0;)
    {
        const auto folder = start.getChildFile (firstFolders[i]);
        const auto realPath = realPathOf (folder);
        FolderKey key;

        if (limits.maxDepth > 0 && realPath.isNotEmpty() && !holds (realPath, startRealPath) && keyOf (folder, key) &&
            entered.insert (key).second)
            pending.push_back ({folder, firstFolders[i] + "/", realPath, 1, (size_t)i + 1});
    }

    std::vector<int> entriesLeft ((size_t)firstFolders.size() + 1, limits.maxEntries);
    std::vector<bool> ranOut (entriesLeft.size(), false), tooDeepNamed (entriesLeft.size(), false);
    juce::StringArray tooDeep;
    const auto caseSensitive = juce::File::areFileNamesCaseSensitive();

    while (!pending.empty() || !linked.empty())
    {
        Pending current;
        const auto viaLink = pending.empty();

        if (!viaLink)
        {
            current = std::move (pending.back());
            pending.pop_back();
        }
        else
        {
            current = std::move (linked.begin()->second);
            linked.erase (linked.begin());
        }

        // A tree is named where it ran out; the rest of it is left unlisted.
        auto& left = entriesLeft[current.tree];
        const auto runOut = [&]
        {
            result.complete = false;

            if (!ranOut[current.tree])
                result.cutFolders.add (current.prefix.dropLastCharacters (1));

            ranOut[current.tree] = true;
        };

        if (left == 0)
        {
            runOut();
            continue;
        }

        if (FolderKey key; viaLink && (!keyOf (current.folder, key) || !entered.insert (key).second))
            continue;

        const auto visit = [&] (const juce::String& name, EntryKind kind)
        {
            if (left == 0)
            {
                runOut();
                return false;
            }

            --left;
            ++result.entriesVisited;

            if (name.startsWithChar ('.'))
            {
                if (kind == EntryKind::file)
                    result.hiddenFiles.add (current.prefix + name);

                return true;
            }

            if (kind == EntryKind::file)
            {
                if (caseSensitive ? name.endsWith (extension) : name.endsWithIgnoreCase (extension))
                    result.relativePaths.add (current.prefix + name);

                return true;
            }

            const auto child = current.folder.getChildFile (name);
            const auto target = kind == EntryKind::linkedFolder ? realPathOf (child) : juce::String();

            // A link back into the tree would not be entered at any depth, so it is not missed.
            if (kind == EntryKind::linkedFolder && (target.isEmpty() || holds (target, current.realPath)))
                return true;

            // One folder too deep names its tree's trouble; a huge tree may hold thousands.
            if (current.depth >= limits.maxDepth)
            {
                result.complete = false;

                if (!tooDeepNamed[current.tree])
                    tooDeep.add (current.prefix + name);

                tooDeepNamed[current.tree] = true;
                return true;
            }

            const auto prefix = current.prefix + name + "/";

            if (kind == EntryKind::linkedFolder)
            {
                linked[prefix] = {child, prefix, target, current.depth + 1, current.tree};
                return true;
            }

            FolderKey key;
            if (keyOf (child, key) && entered.insert (key).second)
                pending.push_back ({child, prefix, juce::File (current.realPath).getChildFile (name).getFullPathName(),
                                    current.depth + 1, current.tree});

            return true;
        };

        const auto readable = listFolder (current.folder, visit);

        if (!readable)
            result.unreadableFolders.add (current.prefix.dropLastCharacters (1));
    }

    // A tree that ran out is the likelier reason for missing presets: named first.
    result.cutFolders.addArray (tooDeep);
    return result;
}
