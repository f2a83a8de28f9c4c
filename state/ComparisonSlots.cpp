// The two comparison slots A and B: switching, copying, resetting and the bookkeeping the editor
// shows (preset name, baseline, dirty mark). The bypass belongs to neither slot.

#include "engine/ParameterIds.h"
#include "engine/QuarnAudioProcessor.h"
#include "state/MillisecondClock.h"

namespace
{
    const juce::String defaultPresetName { "Factory/Default" };

    int clampSlot (int slot) { return juce::jlimit (0, 1, slot); }

    void resetParamValuesToDefaults (juce::ValueTree tree, juce::AudioProcessorValueTreeState& parameters)
    {
        for (auto child : tree)
        {
            if (child.hasType ("PARAM"))
                if (auto* parameter = parameters.getParameter (child.getProperty ("id").toString()))
                    child.setProperty ("value", (double) parameter->convertFrom0to1 (parameter->getDefaultValue()), nullptr);

            resetParamValuesToDefaults (child, parameters);
        }
    }
}

void QuarnAudioProcessor::startChangeTracking()
{
    // Deadlines are compared relative to the counter, so "no window" is a deadline of now.
    suppressUntilMs = MillisecondClock::now();

    for (const auto* id : trackedParameterIds)
        valueTreeState.addParameterListener (id, this);
}

void QuarnAudioProcessor::stopChangeTracking()
{
    cancelPendingUpdate();
    stateChangePending = false;

    for (const auto* id : trackedParameterIds)
        valueTreeState.removeParameterListener (id, this);
}

void QuarnAudioProcessor::initialiseSlots()
{
    const juce::ScopedLock sl (stateOperationLock);

    // Both slots start from the default preset when it can be loaded; otherwise the first
    // preparation fills the inactive slot from whatever the parameters are then.
    if (presetExists (defaultPresetName))
    {
        suppressChangeTracking();

        if (presetStore->loadPresetFile (presetStore->resolvePresetPath (defaultPresetName)))
        {
            const juce::SpinLock::ScopedLockType blocks (slotLock);
            snapshotLiveState (stateBlock[0]);
            stateBlock[1] = stateBlock[0];
            slotsInitialised = true;
        }
    }

    captureBaseline (0);
    copyBaselineAToB();
    dirtyMask[0] = 0;
    dirtyMask[1] = 0;
}

void QuarnAudioProcessor::fillInactiveSlotOnFirstPrepare()
{
    const juce::ScopedLock sl (stateOperationLock);
    if (slotsInitialised)
        return;

    const auto inactive = 1 - clampSlot (activeSlot.load());
    {
        const juce::SpinLock::ScopedLockType blocks (slotLock);
        if (stateBlock[inactive].isEmpty())
            snapshotLiveState (stateBlock[inactive]);
    }

    slotsInitialised = true;
}

void QuarnAudioProcessor::switchToSlotA() { switchToSlot (0); }
void QuarnAudioProcessor::switchToSlotB() { switchToSlot (1); }

void QuarnAudioProcessor::switchToSlot (int slot)
{
    const juce::ScopedLock sl (stateOperationLock);
    if (activeSlot.load() == slot)
        return;

    suppressChangeTrackingFor (80);

    {
        const juce::SpinLock::ScopedLockType blocks (slotLock);
        snapshotLiveState (stateBlock[1 - slot]);
    }

    isStateA = slot == 0;
    activeSlot = slot;

    // A slot that was never filled, or holds nothing usable, takes over the current sound.
    applyStoredBlock (slot);

    ensureSlotBaseline (slot);
    recomputeDirtyMask (slot);
    notifyPresetStateChanged();
}

bool QuarnAudioProcessor::applyStoredBlock (int slot)
{
    juce::MemoryBlock stored;
    {
        const juce::SpinLock::ScopedLockType blocks (slotLock);
        stored = stateBlock[clampSlot (slot)];
    }

    return ! stored.isEmpty() && applyStateBlock (stored);
}

void QuarnAudioProcessor::copyBaselineAToB()
{
    for (int i = 0; i < 15; ++i)
        baseline[1][i] = baseline[0][i].load();

    hasBaseline[1] = true;
}

bool QuarnAudioProcessor::getSlotBlock (int slot, juce::MemoryBlock& block)
{
    const juce::ScopedLock sl (stateOperationLock);
    slot = clampSlot (slot);

    if (slot == activeSlot.load())
    {
        auto copy = valueTreeState.copyState();
        removeNonSlotEntries (copy);
        if (! stateTreeToBlock (copy, block))
            return false;
    }
    else
    {
        const juce::SpinLock::ScopedLockType blocks (slotLock);
        block = stateBlock[slot];
    }

    return isCompatibleStateBlock (block);
}

std::vector<float> QuarnAudioProcessor::getSlotBaseline (int slot) const
{
    slot = clampSlot (slot);

    std::vector<float> values;
    for (const auto& value : baseline[slot])
        values.push_back (value.load());

    return values;
}

bool QuarnAudioProcessor::copySlot (int sourceSlot, int targetSlot)
{
    const juce::ScopedLock sl (stateOperationLock);
    sourceSlot = clampSlot (sourceSlot);
    targetSlot = clampSlot (targetSlot);

    if (sourceSlot == targetSlot)
        return true;

    juce::MemoryBlock block;
    if (! getSlotBlock (sourceSlot, block))
        return false;

    const auto values = getSlotBaseline (sourceSlot);
    if (! loadBlockIntoSlot (targetSlot, block))
        return false;

    setSlotInfo (targetSlot, presetPath[sourceSlot], dirtyMask[sourceSlot].load() != 0, hasBaseline[sourceSlot].load(), values);
    return true;
}

bool QuarnAudioProcessor::copyActiveSlotToOther()
{
    const juce::ScopedLock sl (stateOperationLock);
    const auto active = clampSlot (activeSlot.load());
    return copySlot (active, 1 - active);
}

void QuarnAudioProcessor::setSlotInfo (int slot, const juce::String& presetName, bool dirty, bool withBaseline,
                                       const std::vector<float>& baselineValues)
{
    const juce::ScopedLock sl (stateOperationLock);
    slot = clampSlot (slot);

    const auto name = presetName.trim();
    presetPath[slot] = name.isEmpty() ? defaultPresetName : name;

    for (size_t i = 0; i < 15; ++i)
    {
        const auto value = i < baselineValues.size() ? baselineValues[i] : 0.0f;
        baseline[slot][i] = value >= 0.0f ? juce::jmin (value, 1.0f) : 0.0f;   // NaN becomes 0 too
    }

    hasBaseline[slot] = withBaseline;
    dirtyMask[slot] = withBaseline && dirty ? 1 : 0;
    notifyPresetStateChanged();
}

bool QuarnAudioProcessor::resetSlotToDefault (int slot)
{
    const juce::ScopedLock sl (stateOperationLock);
    slot = clampSlot (slot);

    auto defaults = valueTreeState.copyState();
    resetParamValuesToDefaults (defaults, valueTreeState);
    removeNonSlotEntries (defaults);

    juce::MemoryBlock block;
    if (! stateTreeToBlock (defaults, block) || ! loadBlockIntoSlot (slot, block))
        return false;

    if (slot == activeSlot.load())
        captureBaseline (slot);
    else
        hasBaseline[slot] = false;   // the next switch to it captures a fresh one

    presetPath[slot] = defaultPresetName;
    dirtyMask[slot] = 0;
    notifyPresetStateChanged();
    return true;
}

void QuarnAudioProcessor::ensureSlotBaseline (int slot)
{
    const juce::ScopedLock sl (stateOperationLock);
    slot = clampSlot (slot);

    if (hasBaseline[slot].load())
        return;

    if (presetPath[slot].isEmpty())
    {
        if (presetExists (defaultPresetName))
        {
            presetPath[slot] = defaultPresetName;
        }
        else if (presetExists ("Default"))
        {
            presetPath[slot] = "Default";
        }
        else
        {
            const auto listed = presetStore != nullptr ? presetStore->listPresets() : juce::StringArray();
            presetPath[slot] = listed.isEmpty() ? defaultPresetName : listed[0];
        }
    }

    captureBaseline (slot);
}

void QuarnAudioProcessor::markPresetLoaded (int slot, const juce::String& presetName)
{
    const juce::ScopedLock sl (stateOperationLock);
    slot = clampSlot (slot);

    setSlotPresetPath (slot, presetName);
    captureBaseline (slot);
    markStateReloaded();
}

void QuarnAudioProcessor::setSlotPresetPath (int slot, const juce::String& presetName)
{
    const juce::ScopedLock sl (stateOperationLock);
    slot = clampSlot (slot);

    const auto name = presetName.trim();
    if (name != presetPath[slot])
    {
        presetPath[slot] = name;
        notifyPresetStateChanged();
    }
}

juce::String QuarnAudioProcessor::getSlotPresetPath (int slot) const
{
    const juce::ScopedLock sl (stateOperationLock);
    return presetPath[clampSlot (slot)];
}

bool QuarnAudioProcessor::isSlotDirty (int slot) const { return dirtyMask[clampSlot (slot)].load() != 0; }
bool QuarnAudioProcessor::slotHasBaseline (int slot) const { return hasBaseline[clampSlot (slot)].load(); }

bool QuarnAudioProcessor::areSlotsInitialised() const
{
    const juce::ScopedLock sl (stateOperationLock);
    return slotsInitialised;
}

bool QuarnAudioProcessor::presetExists (const juce::String& presetName) const
{
    if (presetStore == nullptr)
        return false;

    const auto path = presetStore->resolvePresetPath (presetName);
    return path.isNotEmpty() && juce::File (path).existsAsFile();
}
