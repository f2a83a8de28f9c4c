#include "ui/editor/PresetBrowserRows.h"

#include "state/StateNames.h"

namespace PresetBrowserRows
{
namespace
{
    const juce::String userFolder{StateNames::userFolder};
    const juce::String factoryPrefix = juce::String (StateNames::factoryFolder) + "/";

    PresetMenuEntry header (const juce::String& key)
    {
        return {PresetMenuEntryKind::folderHeader, key, key.toUpperCase(), false, false};
    }

    PresetMenuEntry presetRow (const PresetListEntry& entry, const juce::String& currentPath)
    {
        return {PresetMenuEntryKind::preset, entry.path, entry.name, entry.path == currentPath,
                entry.path.startsWithIgnoreCase (factoryPrefix)};
    }
} // namespace

std::vector<PresetMenuEntry> make (const PresetGroups& groups, const juce::String& currentPath)
{
    std::vector<PresetMenuEntry> rows;
    rows.reserve (256);

    // The folder sequence already leaves out every other spelling of "User" and puts "User" last.
    for (const auto& folder : PresetMenu::folderSequence (groups))
    {
        if (folder == userFolder)
            continue;

        rows.push_back (header (folder));
        for (const auto& entry : groups.folders.at (folder))
            rows.push_back (presetRow (entry, currentPath));
    }

    rows.push_back (header (userSectionKey));
    if (const auto user = groups.folders.find (userFolder); user != groups.folders.end())
        for (const auto& entry : user->second)
            rows.push_back (presetRow (entry, currentPath));

    for (const auto& entry : groups.rootEntries)
        rows.push_back (presetRow (entry, currentPath));

    for (const auto kind :
         {PresetMenuEntryKind::separator, PresetMenuEntryKind::saveRow, PresetMenuEntryKind::deleteRow})
        rows.push_back ({kind, {}, {}, false, false});

    return rows;
}

bool canDelete (const juce::String& currentPath)
{
    return !currentPath.startsWithIgnoreCase (factoryPrefix);
}
} // namespace PresetBrowserRows
