#include "ui/editor/PresetMenu.h"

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

void sortByPath (std::vector<PresetListEntry>& entries)
{
    std::stable_sort (entries.begin(), entries.end(),
                      [] (const auto& a, const auto& b) { return PresetMenu::naturalLess (a.path, b.path); });
}

// Inside the factory folder its Default preset comes first; elsewhere names in natural order.
void sortFolder (std::vector<PresetListEntry>& entries, bool defaultFirst)
{
    std::stable_sort (entries.begin(), entries.end(),
                      [defaultFirst] (const auto& a, const auto& b)
                      {
                          if (defaultFirst)
                          {
                              const auto aDefault = a.path.equalsIgnoreCase (defaultPath);
                              const auto bDefault = b.path.equalsIgnoreCase (defaultPath);
                              if (aDefault != bDefault)
                                  return aDefault;
                          }
                          return PresetMenu::naturalLess (a.name, b.name);
                      });
}
} // namespace

namespace PresetMenu
{
bool naturalLess (const juce::String& a, const juce::String& b)
{
    return a.toLowerCase().compareNatural (b.toLowerCase()) < 0;
}

int indexOfPath (const std::vector<juce::String>& paths, const juce::String& path)
{
    const auto exact = std::find (paths.begin(), paths.end(), path);
    if (exact != paths.end())
        return (int)std::distance (paths.begin(), exact);

    const auto folded =
        std::find_if (paths.begin(), paths.end(), [&path] (const auto& p) { return p.equalsIgnoreCase (path); });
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
        sortFolder (entries, folder.equalsIgnoreCase (factoryFolder));

    sortByPath (groups.rootEntries);

    if (groups.folders.empty() && groups.rootEntries.empty())
        groups.rootEntries.push_back (defaultEntry());

    return groups;
}

juce::StringArray folderSequence (const PresetGroups& groups)
{
    std::vector<juce::String> names;
    for (const auto& [folder, entries] : groups.folders)
        if (!folder.equalsIgnoreCase (userFolder))
            names.push_back (folder);

    std::stable_sort (names.begin(), names.end(), naturalLess);

    const auto factory =
        std::find_if (names.begin(), names.end(), [] (const auto& n) { return n.equalsIgnoreCase (factoryFolder); });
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
