// The editor's view of the preset store: the cached list, stepping with "<" and ">", applying a
// preset to the active slot through the slots' own locked operation, and the header's display.
#include "ui/editor/QuarnAudioProcessorEditor.h"

#include "parameters/ParameterIds.h"
#include "state/CaseFold.h"
#include "state/StateNames.h"
#include "state/UnicodeText.h"

namespace
{
const juce::String defaultPath{StateNames::defaultPresetName};
const juce::String bareDefault{StateNames::bareDefaultPresetName};
} // namespace

void QuarnAudioProcessorEditor::refreshPresetList()
{
    if (presetStore == nullptr)
        return;

    presetList = PresetMenu::makePresetList (
        presetStore->listPresets (&unreadablePresetFolders, &cutPresetFolders, &invalidNamePresetFolders));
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

juce::String QuarnAudioProcessorEditor::listedSpelling (const juce::String& path) const
{
    std::vector<juce::String> listed;
    listed.reserve (presetList.size());
    for (const auto& entry : presetList)
        listed.push_back (entry.path);

    const auto index = PresetMenu::indexOfPath (listed, path);
    return index >= 0 ? listed[(size_t)index] : juce::String();
}

void QuarnAudioProcessorEditor::stepPreset (int direction)
{
    // Another instance may have saved or deleted presets since the list was made.
    refreshPresetList();
    if (presetStore == nullptr || presetList.empty())
        return;

    const auto paths = getPresetPathsInMenuOrder();
    if (paths.empty())
        return;

    auto& slots = audioProcessor.getSlots();
    const auto slot = slots.isStateA() ? 0 : 1;
    auto current = UnicodeText::trimAsciiBlanks (slots.getSlotPresetPath (slot));
    if (failedStep.slot == slot && failedStep.slotPath == slots.getSlotPresetPath (slot))
        current = failedStep.failedPath;
    if (current.isEmpty())
        current = defaultPath;

    const auto index = PresetMenu::indexOfPath (paths, current);
    const auto n = (int)paths.size();
    choosePreset (paths[(size_t)((juce::jmax (index, 0) + n + direction) % n)]);
}

void QuarnAudioProcessorEditor::choosePreset (const juce::String& path)
{
    if (presetStore == nullptr)
        return;

    // Only the file at this very path: on a disk where letter case counts, "KITE" is another preset.
    const auto name = UnicodeText::trimAsciiBlanks (path);
    if (name.isEmpty() || presetExists (name))
    {
        applyPreset (path);
        return;
    }

    refreshPresetList();
    updatePresetDisplay();
    showPresetVanished (name);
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

    failedStep = {};

    auto name = UnicodeText::trimAsciiBlanks (path);
    if (name.isEmpty())
        name = defaultPath;

    if (!presetListLoaded)
        refreshPresetList();

    juce::StringArray candidates{name};
    for (const auto& fallback : {defaultPath, bareDefault})
        if (!CaseFold::equalIgnoringCase (name, fallback))
            candidates.add (fallback);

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

    // A file that does not load leaves the slot as it was: its sound, name, baseline and mark, so
    // the project never stores a name with another preset's sound.
    if (!slots.applyPresetToActiveSlot (found))
    {
        // Gone between the check and the load (another instance, a linked folder re-pointed): the
        // slot stays as it was, as for a preset that had already gone.
        if (presetStore->lastLoadFoundNoFile())
        {
            refreshPresetList();
            updatePresetDisplay();
            showPresetVanished (found);
            return;
        }

        failedStep = {slots.getActiveSlot(), slots.getSlotPresetPath (slots.getActiveSlot()), found};
        updatePresetDisplay();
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

    auto path = UnicodeText::trimAsciiBlanks (slots.getSlotPresetPath (slot));
    if (path.isEmpty())
        path = defaultPath;

    if (presetListLoaded)
    {
        if (const auto listed = listedSpelling (path); listed.isNotEmpty())
            path = listed;
        else if (!presetExists (path))
            path = defaultPath;
    }

    juce::String folder, shown;
    if (!splitPresetPath (path, folder, shown))
        shown = path;

    if (slots.getDirtyMask (slot) != 0)
        shown << " *";

    presetDisplay.setButtonText (" " + shown + " ");
    refreshOpenPresetBrowser();
}
