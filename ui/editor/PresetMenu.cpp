#include "ui/editor/PresetMenu.h"

#include "state/CaseFold.h"
#include "state/StateNames.h"

#include <algorithm>

namespace
{
const juce::String defaultPath{StateNames::defaultPresetName};
const juce::String factoryFolder{StateNames::factoryFolder};
const juce::String userFolder{StateNames::userFolder};

PresetListEntry defaultEntry()
{
    return {defaultPath, StateNames::bareDefaultPresetName, true};
}

// The end of a key, or a printable ASCII character other than a blank or a digit.
bool isPlainAscii (unsigned char c)
{
    return c == 0 || (c > ' ' && c < 0x7f && !(c >= '0' && c <= '9'));
}

// The natural comparison of two folded keys, found faster where that is exact: when the keys
// first differ in a plain ASCII character (or one ends there) with no digit just before it,
// walking the equal part decides nothing and those two characters decide; anything else goes to
// the full comparison.
int compareKeys (const juce::String& a, const juce::String& b)
{
    const auto* s1 = a.toRawUTF8();
    const auto* s2 = b.toRawUTF8();
    size_t i = 0;

    while (s1[i] == s2[i] && s1[i] != 0)
        ++i;

    const auto c1 = static_cast<unsigned char> (s1[i]);
    const auto c2 = static_cast<unsigned char> (s2[i]);

    if (c1 == c2)
        return 0;

    const auto afterDigit = i > 0 && s1[i - 1] >= '0' && s1[i - 1] <= '9';

    if (afterDigit || !isPlainAscii (c1) || !isPlainAscii (c2))
        return CaseFold::compareNatural (a, b);

    // Folded keys hold no upper-case letters, so c1 and c2 differ in more than case.
    const auto letter1 = c1 != 0 && juce::CharacterFunctions::isLetter ((char)c1);
    const auto letter2 = c2 != 0 && juce::CharacterFunctions::isLetter ((char)c2);

    if (letter1 != letter2)
        return letter1 ? 1 : -1;

    return c1 < c2 ? -1 : 1;
}

// Sorts by the natural order of a field ignoring case, each entry's key folded once: doing it
// inside every comparison made sorting thousands of presets slow. With defaultFirst the factory
// Default preset comes first.
void sortNaturally (std::vector<PresetListEntry>& entries, juce::String PresetListEntry::*field, bool defaultFirst)
{
    struct Keyed
    {
        bool isDefault;
        juce::String key;
        size_t index;
    };

    std::vector<Keyed> keyed;
    keyed.reserve (entries.size());

    for (size_t i = 0; i < entries.size(); ++i)
        keyed.push_back ({defaultFirst && CaseFold::equalIgnoringCase (entries[i].path, defaultPath),
                          CaseFold::fold (entries[i].*field), i});

    const auto before = [] (const Keyed& a, const Keyed& b)
    {
        if (a.isDefault != b.isDefault)
            return a.isDefault;
        return compareKeys (a.key, b.key) < 0;
    };

    // Entries already in order (a folder's presets taken from the sorted list, mostly) stay as
    // they are, as a stable sort would leave them.
    if (std::is_sorted (keyed.begin(), keyed.end(), before))
        return;

    std::stable_sort (keyed.begin(), keyed.end(), before);

    std::vector<PresetListEntry> sorted;
    sorted.reserve (entries.size());

    for (const auto& k : keyed)
        sorted.push_back (std::move (entries[k.index]));

    entries = std::move (sorted);
}

void sortByPath (std::vector<PresetListEntry>& entries)
{
    sortNaturally (entries, &PresetListEntry::path, false);
}

// Inside the factory folder its Default preset comes first; elsewhere names in natural order.
void sortFolder (std::vector<PresetListEntry>& entries, bool defaultFirst)
{
    sortNaturally (entries, &PresetListEntry::name, defaultFirst);
}
} // namespace

namespace PresetMenu
{
bool naturalLess (const juce::String& a, const juce::String& b)
{
    return CaseFold::compareNatural (a, b) < 0;
}

int indexOfPath (const std::vector<juce::String>& paths, const juce::String& path)
{
    const auto exact = std::find (paths.begin(), paths.end(), path);
    if (exact != paths.end())
        return (int)std::distance (paths.begin(), exact);

    const auto folded = std::find_if (paths.begin(), paths.end(),
                                      [&path] (const auto& p) { return CaseFold::equalIgnoringCase (p, path); });
    return folded != paths.end() ? (int)std::distance (paths.begin(), folded) : -1;
}

std::vector<PresetListEntry> makePresetList (const juce::StringArray& listedPaths)
{
    std::vector<PresetListEntry> list;
    list.reserve ((size_t)listedPaths.size());

    for (const auto& path : listedPaths)
        list.push_back ({path, path, path.startsWithIgnoreCase (factoryFolder + "/")});

    sortByPath (list);

    if (list.empty())
        list.push_back (defaultEntry());

    return list;
}

bool splitPresetPath (const juce::String& path, juce::String& folder, juce::String& name)
{
    const auto slash = path.indexOfChar ('/');
    if (slash <= 0 || slash >= path.length() - 1)
        return false;

    folder = path.substring (0, slash);
    name = path.fromLastOccurrenceOf ("/", false, false);
    return folder.isNotEmpty() && name.isNotEmpty();
}

PresetGroups groupPresetsByFolder (const std::vector<PresetListEntry>& presetList)
{
    PresetGroups groups;

    for (const auto& entry : presetList)
    {
        juce::String folder, name;
        if (splitPresetPath (entry.path, folder, name))
            groups.folders[folder].push_back ({entry.path, name, entry.isFactory});
        else
            groups.rootEntries.push_back (entry);
    }

    for (auto it = groups.folders.begin(); it != groups.folders.end();)
        it = it->second.empty() ? groups.folders.erase (it) : std::next (it);

    for (auto& [folder, entries] : groups.folders)
        sortFolder (entries, CaseFold::equalIgnoringCase (folder, factoryFolder));

    sortByPath (groups.rootEntries);

    if (groups.folders.empty() && groups.rootEntries.empty())
        groups.rootEntries.push_back (defaultEntry());

    return groups;
}

juce::StringArray folderSequence (const PresetGroups& groups)
{
    std::vector<juce::String> names;
    for (const auto& [folder, entries] : groups.folders)
        if (!CaseFold::equalIgnoringCase (folder, userFolder))
            names.push_back (folder);

    std::stable_sort (names.begin(), names.end(), naturalLess);

    const auto factory = std::find_if (names.begin(), names.end(),
                                       [] (const auto& n) { return CaseFold::equalIgnoringCase (n, factoryFolder); });
    if (factory != names.end())
        std::rotate (names.begin(), factory, std::next (factory));

    juce::StringArray sequence;
    for (const auto& n : names)
        sequence.add (n);

    if (groups.folders.count (userFolder) > 0)
        sequence.add (userFolder);

    return sequence;
}

std::vector<juce::String> pathsInMenuOrder (const std::vector<PresetListEntry>& presetList)
{
    std::vector<juce::String> paths;
    paths.reserve (presetList.size());

    const auto groups = groupPresetsByFolder (presetList);

    for (const auto& folder : folderSequence (groups))
        for (const auto& entry : groups.folders.at (folder))
            paths.push_back (entry.path);

    for (const auto& entry : groups.rootEntries)
        paths.push_back (entry.path);

    return paths;
}
} // namespace PresetMenu
