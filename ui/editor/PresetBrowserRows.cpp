/*
 * Builds the preset browser's rows from grouped presets: each folder's header and presets in
 * PresetMenu's folder order, the user section, the loose presets, then three action rows. The
 * current preset is marked with the same exact-then-case-insensitive match the stepping buttons
 * use. canDelete refuses paths under the factory folder, whatever their letter case.
 */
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

    PresetMenuEntry presetRow (const PresetListEntry& entry)
    {
        // The last flag is set for any path starting with the factory folder and '/', in any
        // letter case.
        return {PresetMenuEntryKind::preset, entry.path, entry.name, false,
                entry.path.startsWithIgnoreCase (factoryPrefix)};
    }

    // The check mark goes where "<" and ">" would step from.
    void markCurrent (std::vector<PresetMenuEntry>& rows, const juce::String& currentPath)
    {
        // Only preset rows take part, and rowOfPath maps each match back to its row. Example:
        // header, preset, preset gives paths of size 2; index 1 marks row 2.
        std::vector<juce::String> paths;
        std::vector<size_t> rowOfPath;
        for (size_t i = 0; i < rows.size(); ++i)
        {
            if (rows[i].kind != PresetMenuEntryKind::preset)
                continue;
            paths.push_back (rows[i].path);
            rowOfPath.push_back (i);
        }

        if (const auto index = PresetMenu::indexOfPath (paths, currentPath); index >= 0)
            rows[rowOfPath[(size_t)index]].isCurrent = true;
    }
} // namespace

std::vector<PresetMenuEntry> make (const PresetGroups& groups, const juce::String& currentPath)
{
    std::vector<PresetMenuEntry> rows;
    rows.reserve (256);

    // The folder sequence already leaves out every other spelling of "User" and puts "User" last.
    for (const auto& folder : PresetMenu::folderSequence (groups))
    {
        // The user folder is listed below under its own header, so skipping it here keeps its
        // presets from showing twice.
        if (folder == userFolder)
            continue;

        rows.push_back (header (folder));
        // at() finds every name, since folderSequence only returns keys of groups.folders.
        for (const auto& entry : groups.folders.at (folder))
            rows.push_back (presetRow (entry));
    }

    rows.push_back (header (userSectionKey));
    if (const auto user = groups.folders.find (userFolder); user != groups.folders.end())
        for (const auto& entry : user->second)
            rows.push_back (presetRow (entry));

    for (const auto& entry : groups.rootEntries)
        rows.push_back (presetRow (entry));

    // These rows carry no path or label.
    for (const auto kind :
         {PresetMenuEntryKind::separator, PresetMenuEntryKind::saveRow, PresetMenuEntryKind::deleteRow})
        rows.push_back ({kind, {}, {}, false, false});

    markCurrent (rows, currentPath);
    return rows;
}

bool canDelete (const juce::String& currentPath)
{
    return !currentPath.startsWithIgnoreCase (factoryPrefix);
}
} // namespace PresetBrowserRows
