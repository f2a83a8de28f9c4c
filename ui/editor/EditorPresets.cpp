// The editor's view of the preset store: the cached list, stepping with "<" and ">", applying a
// preset to the active slot through the slots' own locked operation, and the header's display.
#include "ui/editor/QuarnAudioProcessorEditor.h"

#include "parameters/ParameterIds.h"
#include "state/StateNames.h"

namespace
{
const juce::String defaultPath{StateNames::defaultPresetName};
const juce::String bareDefault{StateNames::bareDefaultPresetName};
} // namespace

void QuarnAudioProcessorEditor::refreshPresetList()
{
    if (presetStore == nullptr)
        return;

    presetList = PresetMenu::makePresetList (presetStore->listPresets());
    presetListLoaded = true;
}

bool QuarnAudioProcessorEditor::splitPresetPath (const juce::String& path, juce::String& folder, juce::String& name)
{
    return PresetMenu::splitPresetPath (path, folder, name);
}

PresetGroups QuarnAudioProcessorEditor::groupPresetsByFolder()
{
    return PresetMenu::groupPresetsByFolder (presetList);
}

std::vector<juce::String> QuarnAudioProcessorEditor::getPresetPathsInMenuOrder()
{
    return PresetMenu::pathsInMenuOrder (presetList);
}

bool QuarnAudioProcessorEditor::presetExists (const juce::String& name) const
{
    if (presetStore == nullptr || name.isEmpty())
        return false;

    const auto path = presetStore->resolvePresetPath (name);
    return path.isNotEmpty() && juce::File (path).existsAsFile();
}

void QuarnAudioProcessorEditor::stepPreset (int direction)
{
    if (!presetListLoaded)
        refreshPresetList();
    if (presetStore == nullptr || presetList.empty())
        return;

    const auto paths = getPresetPathsInMenuOrder();
    if (paths.empty())
        return;

    auto& slots = audioProcessor.getSlots();
    auto current = slots.getSlotPresetPath (slots.isStateA() ? 0 : 1).trim();
    if (current.isEmpty())
        current = defaultPath;

    int index = -1;
    for (size_t i = 0; i < paths.size() && index < 0; ++i)
        if (paths[i].equalsIgnoreCase (current))
            index = (int)i;

    const auto n = (int)paths.size();
    applyPreset (paths[(size_t)((juce::jmax (index, 0) + n + direction) % n)]);
}

juce::String QuarnAudioProcessorEditor::findFallbackPresetName()
{
    for (const auto& name : {defaultPath, bareDefault})
        if (presetExists (name))
            return name;

    if (!presetListLoaded)
        refreshPresetList();

    for (const auto& entry : presetList)
        if (entry.path.isNotEmpty() && presetExists (entry.path))
            return entry.path;

    return defaultPath;
}

void QuarnAudioProcessorEditor::applyPreset (const juce::String& path)
{
    if (presetStore == nullptr)
        return;

    auto name = path.trim();
    if (name.isEmpty())
        name = defaultPath;

    juce::StringArray candidates{name};
    for (const auto& fallback : {defaultPath, bareDefault})
        if (!name.equalsIgnoreCase (fallback))
            candidates.add (fallback);

    if (!presetListLoaded)
        refreshPresetList();
    for (const auto& entry : presetList)
        if (entry.path.isNotEmpty())
            candidates.add (entry.path);

    juce::String found;
    for (const auto& candidate : candidates)
    {
        if (presetExists (candidate))
        {
            found = candidate;
            break;
        }
    }

    auto& slots = audioProcessor.getSlots();
    if (found.isEmpty())
    {
        // Nothing to load at all: the slot keeps the sound it has, under the fallback's name.
        slots.markPresetLoaded (slots.getActiveSlot(), findFallbackPresetName());
        updatePresetDisplay();
        return;
    }

    if (auto* callout = presetCallout.getComponent())
        callout->dismiss();

    // A file that does not load leaves the slot, its name and its mark as they were.
    if (!slots.applyPresetToActiveSlot (found))
    {
        showPresetLoadFailed (found);
        return;
    }

    presetFlash.setBounds (presetDisplay.getBounds());
    presetFlash.toFront (false);
    presetFlash.flash (50, 300, 0.4f, 1);
    refreshZOrder();

    updateModeButton (rawParameterInt (ParameterIds::mode));
    updateSafeLimiterButton (rawParameterInt (ParameterIds::safeLimiterMode));
    updateLinkModeButton();
    presetDisplay.animateHoverTo (0.0f);
    updatePresetDisplay();
}

void QuarnAudioProcessorEditor::updatePresetDisplay()
{
    auto& slots = audioProcessor.getSlots();
    const auto slot = slots.isStateA() ? 0 : 1;

    auto path = slots.getSlotPresetPath (slot).trim();
    if (path.isEmpty())
        path = defaultPath;

    if (presetListLoaded)
    {
        const auto match = std::find_if (presetList.begin(), presetList.end(),
                                         [&path] (const auto& entry) { return entry.path.equalsIgnoreCase (path); });
        if (match != presetList.end())
            path = match->path;
        else if (!presetExists (path))
            path = defaultPath;
    }

    juce::String folder, shown;
    if (!splitPresetPath (path, folder, shown))
        shown = path;

    if (slots.getDirtyMask (slot) != 0)
        shown << " *";

    presetDisplay.setButtonText (" " + shown + " ");
}
