#include "state/PresetFolderWalk.h"

#include "state/Utf8Text.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>

#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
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

// Kept as the bytes the system gave: a folder's real path need not be text at all (an archive
// unpacked with Latin-1 names, a folder linked from another system).
using RealPath = std::string;

constexpr auto noFolder = static_cast<size_t> (-1);

struct Pending
{
    juce::File folder;
    juce::String prefix;
    RealPath realPath; // the folder's path with every link resolved
    int depth;
    size_t tree;   // whose bound its entries count against
    size_t record; // its place in the walk's record of folders
};

// A folder the walk found, with the entries it counted directly in it, so a tree that runs out
// can name the folder that holds most of it rather than the one it happened to be in.
struct FolderRecord
{
    juce::String path;
    size_t parent;
    size_t tree;
    int depth;
    int entries = 0;
    bool listedWhole = false; // or nothing of it is left to list (unreadable, or entered by another path)
};

// The entry of that name in the folder. JUCE's getChildFile takes a name starting with '~' for a
// home folder ("~" the user's, "~root" another's), which a folder's entry never is.
juce::File entryOf (const juce::File& folder, const juce::String& name)
{
    const auto path = folder.getFullPathName();
    return juce::File (path.endsWithChar (juce::File::getSeparatorChar())
                           ? path + name
                           : path + juce::File::getSeparatorString() + name);
}

RealPath joined (const RealPath& folder, const char* name)
{
    const auto separator = static_cast<char> (juce::File::getSeparatorChar());
    return folder.empty() || folder.back() == separator ? folder + name : folder + separator + name;
}

bool endsWithExtension (const char* name, size_t size, const juce::String& extension, bool caseSensitive)
{
    const auto* tail = extension.toRawUTF8();
    const auto tailSize = std::strlen (tail);

    if (size < tailSize)
        return false;

    for (size_t i = 0; i < tailSize; ++i)
    {
        const auto a = name[size - tailSize + i], b = tail[i];

        if (a != b &&
            (caseSensitive || juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) (unsigned char)a) !=
                                  juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) (unsigned char)b)))
            return false;
    }

    return true;
}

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

RealPath realPathOf (const juce::File& folder)
{
    char resolved[PATH_MAX];
    return ::realpath (folder.getFullPathName().toRawUTF8(), resolved) != nullptr ? RealPath (resolved) : RealPath();
}

// Calls found (name, kind) for each entry of one folder, with the name's bytes as the folder
// holds them, stopping when it returns false; false when the folder exists but cannot be read.
template <typename Found>
bool listFolder (const juce::File& folder, Found&& found)
{
    // The entry's type comes with its name here, so only links and file systems that do not tell
    // cost a look at the entry itself; JUCE's iterator looks at every entry twice, and makes text
    // of names that are none.
    auto* dir = ::opendir (folder.getFullPathName().toRawUTF8());

    if (dir == nullptr)
        return errno == ENOENT || errno == ENOTDIR;

    const auto descriptor = ::dirfd (dir);

    while (const auto* entry = ::readdir (dir))
    {
        const auto* name = entry->d_name;

        if (std::strcmp (name, ".") == 0 || std::strcmp (name, "..") == 0)
            continue;

        auto kind = entry->d_type == DT_DIR ? EntryKind::folder : EntryKind::file;

        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN)
        {
            struct stat info
            {
            };

            if (::fstatat (descriptor, name, &info, 0) == 0 && S_ISDIR (info.st_mode))
                kind = ::fstatat (descriptor, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK (info.st_mode)
                           ? EntryKind::linkedFolder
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

RealPath realPathOf (const juce::File& folder)
{
    return folder.getLinkedTarget().getFullPathName().toStdString();
}

bool keyOf (const juce::File& folder, FolderKey& key)
{
    key = folder.getLinkedTarget().getFullPathName();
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
        const auto name = file.getFileName();

        if (!found (name.toRawUTF8(), kind))
            break;
    }

    return true;
}
#endif

// Whether a link's target holds the folder the link lies in: entering it would walk out of the
// tree and back into it.
bool holds (const RealPath& outerRealPath, const RealPath& innerRealPath)
{
    const auto outer = joined (outerRealPath, "");
    return innerRealPath == outerRealPath || innerRealPath.compare (0, outer.size(), outer) == 0;
}

// The deepest folder that was not listed whole and holds more than half of what its tree counted:
// the one whose contents took the tree over its bound (a folder of 25,000 presets), or the tree's
// own folder when many folders together did (2,000 linked folders of 20).
juce::String folderThatFilled (const std::vector<FolderRecord>& folders, size_t tree)
{
    std::vector<int> held (folders.size());
    std::vector<bool> unfinished (folders.size());
    for (auto i = folders.size(); i-- > 0;)
    {
        held[i] += folders[i].entries;
        unfinished[i] = unfinished[i] || !folders[i].listedWhole;

        if (const auto parent = folders[i].parent; parent != noFolder)
        {
            held[parent] += held[i];
            unfinished[parent] = unfinished[parent] || unfinished[i];
        }
    }

    const FolderRecord* named = nullptr;
    auto total = 0;
    for (size_t i = 0; i < folders.size(); ++i)
        if (folders[i].tree == tree && folders[i].parent == noFolder)
        {
            named = &folders[i];
            total = held[i];
        }

    for (size_t i = 0; i < folders.size(); ++i)
        if (named != nullptr && folders[i].tree == tree && unfinished[i] && held[i] * 2 > total &&
            folders[i].depth > named->depth)
            named = &folders[i];

    return named != nullptr ? named->path : juce::String();
}

} // namespace

PresetFolderWalk::Result PresetFolderWalk::walk (const juce::File& start, const juce::String& extension, Limits limits,
                                                 const juce::StringArray& firstFolders)
{
    Result result;
    std::set<FolderKey> entered;
    std::vector<FolderRecord> folders;

    // Real folders are walked first and linked ones after them in the order of their paths, so
    // what a folder reached twice is listed under does not depend on the order entries come in.
    std::vector<Pending> pending;
    std::map<juce::String, Pending> linked;

    if (FolderKey key; keyOf (start, key))
        entered.insert (key);

    const auto startRealPath = realPathOf (start);
    folders.push_back ({{}, noFolder, 0, 0});
    pending.push_back ({start, {}, startRealPath, 0, 0, 0});

    // Entered here, not found while listing the starting folder, which might run out first. The
    // last pushed is walked first.
    for (auto i = firstFolders.size(); --i >= 0;)
    {
        const auto folder = start.getChildFile (firstFolders[i]);
        const auto realPath = realPathOf (folder);
        FolderKey key;

        if (limits.maxDepth > 0 && !realPath.empty() && !holds (realPath, startRealPath) && keyOf (folder, key) &&
            entered.insert (key).second)
        {
            folders.push_back ({firstFolders[i], noFolder, (size_t)i + 1, 1});
            pending.push_back ({folder, firstFolders[i] + "/", realPath, 1, (size_t)i + 1, folders.size() - 1});
        }
    }

    std::vector<int> entriesLeft ((size_t)firstFolders.size() + 1, limits.maxEntries);
    std::vector<bool> tooDeepNamed (entriesLeft.size(), false);
    std::vector<size_t> ranOut; // trees, in the order they ran out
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

        // The rest of a tree that ran out is left unlisted.
        auto& left = entriesLeft[current.tree];
        const auto runOut = [&]
        {
            result.complete = false;

            if (std::find (ranOut.begin(), ranOut.end(), current.tree) == ranOut.end())
                ranOut.push_back (current.tree);
        };

        if (left == 0)
        {
            runOut();
            continue;
        }

        if (FolderKey key; viaLink && (!keyOf (current.folder, key) || !entered.insert (key).second))
        {
            folders[current.record].listedWhole = true;
            continue;
        }

        auto stopped = false;

        const auto visit = [&] (const char* rawName, EntryKind kind)
        {
            if (left == 0)
            {
                runOut();
                stopped = true;
                return false;
            }

            --left;
            ++result.entriesVisited;
            ++folders[current.record].entries;

            // A name that is not text could be neither shown nor handed back byte for byte, so it
            // is left out (a folder of that name is not entered) and its folder is named.
            const auto size = std::strlen (rawName);

            if (!Utf8Text::isValid (rawName, size))
            {
                const auto couldHoldPresets =
                    kind != EntryKind::file || endsWithExtension (rawName, size, extension, caseSensitive);
                const auto folder = current.prefix.dropLastCharacters (1);

                if (rawName[0] != '.' && couldHoldPresets)
                    result.foldersWithInvalidNames.addIfNotAlreadyThere (folder);

                return true;
            }

            const auto name = juce::String::fromUTF8 (rawName, (int)size);

            if (name.startsWithChar ('.'))
                return true;

            if (kind == EntryKind::file)
            {
                if (caseSensitive ? name.endsWith (extension) : name.endsWithIgnoreCase (extension))
                    result.relativePaths.add (current.prefix + name);

                return true;
            }

            const auto child = entryOf (current.folder, name);
            const auto target = kind == EntryKind::linkedFolder ? realPathOf (child) : RealPath();

            // A link back into the tree would not be entered at any depth, so it is not missed.
            if (kind == EntryKind::linkedFolder && (target.empty() || holds (target, current.realPath)))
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
            const Pending found{child, prefix, target, current.depth + 1, current.tree, folders.size()};

            if (kind == EntryKind::linkedFolder)
            {
                folders.push_back ({current.prefix + name, current.record, current.tree, current.depth + 1});
                linked[prefix] = found;
                return true;
            }

            FolderKey key;
            if (keyOf (child, key) && entered.insert (key).second)
            {
                folders.push_back ({current.prefix + name, current.record, current.tree, current.depth + 1});
                pending.push_back (found);
                pending.back().realPath = joined (current.realPath, rawName);
            }

            return true;
        };

        const auto readable = listFolder (current.folder, visit);
        folders[current.record].listedWhole = !stopped;

        if (!readable)
            result.unreadableFolders.add (current.prefix.dropLastCharacters (1));
    }

    // A tree that ran out is the likelier reason for missing presets: named first.
    for (const auto tree : ranOut)
        result.cutFolders.add (folderThatFilled (folders, tree));

    result.cutFolders.addArray (tooDeep);
    return result;
}
