#pragma once

#include "RawFileNames.h"
#include "plugin/QuarnAudioProcessor.h"
#include "state/PresetStore.h"
#include "state/WriterTemporaries.h"
#include "state/Utf8Text.h"

#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

// File and folder names as bytes from outside (an archive unpacked with another system's
// encoding) planted in the preset folders, then read back by the code that lists and resolves
// them. An input is lines; each line's first byte says where its names go (U User, F Factory,
// P the presets folder, L a folder outside that User links to, T the name of an outside folder
// a link in User points at, then the link's name; any other byte picks one by its value) and,
// in upper case, that the last name is a preset (".tam" appended). The rest is the names, '/'
// between folders.
namespace FileNameCheck
{
enum class Place
{
    user,
    factory,
    presets,
    linkedFolder,
    linkTarget
};

struct Planted
{
    std::vector<std::string> made;     // removed afterwards, last made first
    std::set<std::string> leftOutIn;   // folders (as listed) holding a name the listing must leave out
    std::vector<std::string> mustList; // preset names the listing must hold
    std::set<std::string> targetsUsed;
};

inline bool isText (const std::string& bytes)
{
    return Utf8Text::isValid (bytes.data(), bytes.size());
}

inline bool isFolder (const std::string& path)
{
    struct stat info
    {
    };
    return ::stat (path.c_str(), &info) == 0 && S_ISDIR (info.st_mode);
}

inline juce::String textOf (const std::string& bytes)
{
    return juce::String::fromUTF8 (bytes.data(), (int)bytes.size());
}

// At most four names of a line; empty ones, "." and "..", and NUL bytes are dropped.
inline std::vector<std::string> namesOf (const std::string& line)
{
    std::vector<std::string> names;
    std::string name;
    for (const auto c : line + "/")
    {
        if (c != '/')
        {
            if (c != '\0')
                name += c;
            continue;
        }

        if (!name.empty() && name != "." && name != ".." && name.size() <= 200 && names.size() < 4)
            names.push_back (name);
        name.clear();
    }
    return names;
}

// Folders along the names, then a file at the last one; what the listing must then say.
inline void plantNames (Planted& planted, std::string path, std::string listedAs, std::vector<std::string> names,
                        bool asPreset)
{
    if (names.empty())
        return;

    if (asPreset)
        names.back() += ".tam";

    auto listedSoFar = true;
    for (size_t i = 0; i < names.size(); ++i)
    {
        const auto& name = names[i];
        const auto last = i + 1 == names.size();
        path = RawFileNames::in (path, name);

        if (last ? RawFileNames::makeFile (path, "x") : RawFileNames::makeFolder (path))
            planted.made.push_back (path);
        else if (last || !isFolder (path))
            return; // not ours, or a file in the way

        const auto hidden = name[0] == '.';
        const auto couldHoldPresets = !last || (name.size() >= 4 && name.compare (name.size() - 4, 4, ".tam") == 0);

        if (listedSoFar && !hidden && !isText (name) && couldHoldPresets)
            planted.leftOutIn.insert (listedAs);

        listedSoFar = listedSoFar && !hidden && isText (name);
        listedAs = listedAs.empty() ? name : listedAs + "/" + name;
    }
}

inline void plantLine (Planted& planted, const PresetStore& store, const std::string& line, int index,
                       const std::string& linkedFolder, const std::string& targets)
{
    if (line.empty())
        return;

    const auto tag = (unsigned char)line[0];
    const auto asPreset = (tag & 0x20) == 0;
    auto place = static_cast<Place> (tag % 5);
    switch (tag | 0x20)
    {
    case 'u':
        place = Place::user;
        break;
    case 'f':
        place = Place::factory;
        break;
    case 'p':
        place = Place::presets;
        break;
    case 'l':
        place = Place::linkedFolder;
        break;
    case 't':
        place = Place::linkTarget;
        break;
    default:
        break;
    }

    const auto names = namesOf (line.substr (1));
    const auto userFolder = store.getUserFolder().getFullPathName().toStdString();

    switch (place)
    {
    case Place::user:
        plantNames (planted, userFolder, "User", names, asPreset);
        break;
    case Place::factory:
        plantNames (planted, store.getFactoryFolder().getFullPathName().toStdString(), "Factory", names, asPreset);
        break;
    case Place::presets:
        plantNames (planted, store.getRootFolder().getFullPathName().toStdString(), "", names, asPreset);
        break;
    case Place::linkedFolder:
        plantNames (planted, linkedFolder, "User/Linked", names, asPreset);
        break;
    case Place::linkTarget:
    {
        // An outside folder's name, then the link's own in User ("Away <line>" when none).
        if (names.empty() || !planted.targetsUsed.insert (names[0]).second)
            return;

        const auto target = RawFileNames::in (targets, names[0]);
        const auto link = names.size() > 1 ? names[1] : "Away " + std::to_string (index);
        if (!RawFileNames::makeFolder (target))
            return;
        planted.made.push_back (target);
        if (!RawFileNames::makeLink (RawFileNames::in (userFolder, link), target))
            return;
        planted.made.push_back (RawFileNames::in (userFolder, link));
        if (!RawFileNames::makeFile (RawFileNames::in (target, "In.tam"), "x") || link[0] == '.')
            return;
        if (!isText (link))
            planted.leftOutIn.insert ("User");
        else if (link.find_first_of (":\\") == std::string::npos && link.find ("..") == std::string::npos)
            planted.mustList.push_back ("User/" + link + "/In");
        break;
    }
    }
}

// What listing and resolving promise about any names on disk; the broken promise, or nullptr.
inline const char* listingHoldsItsPromises (const PresetStore& store, const Planted& planted)
{
    juce::StringArray unreadable, cut, leftOutIn;
    const auto listed = store.listPresets (&unreadable, &cut, &leftOutIn);

    for (const auto& name : listed)
    {
        const auto* bytes = name.toRawUTF8();
        if (!Utf8Text::isValid (bytes, std::strlen (bytes)))
            return "every listed name is text";
        if (!juce::File (store.resolvePresetPath (name)).existsAsFile())
            return "every listed name leads to its own file";
    }

    for (const auto& name : planted.mustList)
        if (!listed.contains (textOf (name)))
            return "a linked folder is listed whatever its target is named";

    for (const auto& folder : planted.leftOutIn)
        if (!leftOutIn.contains (textOf (folder)))
            return "a folder holding a name left out is named";

    for (const auto& folder : leftOutIn)
        if (planted.leftOutIn.count (folder.toStdString()) == 0)
            return "only folders holding names left out are named";

    return nullptr;
}

inline const char* check (QuarnAudioProcessor& processor, const std::uint8_t* data, size_t size)
{
    auto* store = processor.getPresetStore();
    if (store == nullptr || store->getRootFolder() == juce::File())
        return nullptr;

    Planted planted;
    const auto aside = store->getRootFolder().getParentDirectory();
    const auto linkedFolder = RawFileNames::in (aside, "Linked Elsewhere");
    const auto targets = RawFileNames::in (aside, "Link Targets");
    const auto link = RawFileNames::in (store->getUserFolder(), "Linked");
    for (const auto& folder : {linkedFolder, targets})
        if (RawFileNames::makeFolder (folder))
            planted.made.push_back (folder);
    if (RawFileNames::makeLink (link, linkedFolder))
        planted.made.push_back (link);

    const std::string bytes (reinterpret_cast<const char*> (data), size);
    size_t start = 0;
    for (int line = 0; start < bytes.size() && line < 16; ++line)
    {
        auto end = bytes.find ('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        plantLine (planted, *store, bytes.substr (start, end - start), line, linkedFolder, targets);
        start = end + 1;
    }

    // Each reader of these folders keeps its promises here. Everything planted is fresh, so the
    // writer's sweep (which the listing ran too) has nothing to remove, whatever the names.
    const auto* broken = listingHoldsItsPromises (*store, planted);
    if (broken == nullptr)
        for (const auto& folder : {store->getFactoryFolder(), store->getUserFolder()})
            if (WriterTemporaries::removeStaleIn (folder) != 0)
                broken = "the writer's sweep removes nothing fresh";

    for (auto made = planted.made.rbegin(); made != planted.made.rend(); ++made)
        RawFileNames::removeTree (*made);

    return broken;
}
} // namespace FileNameCheck
