// The two comparison slots A and B: switching, copying, resetting and the bookkeeping the editor
// shows (preset name, baseline, dirty mark). The bypass belongs to neither slot.

#include "state/ComparisonSlots.h"

#include "state/CaseFold.h"
#include "state/MillisecondClock.h"
#include "state/StateNames.h"
#include "state/UnicodeText.h"

namespace
{
// The name both slots start with, and the fallback wherever a slot's name comes out empty.
const juce::String defaultPresetName{StateNames::defaultPresetName};

int clampSlot (int slot)
{
    return juce::jlimit (0, 1, slot);
}

// A ValueTree handle shares its data, so setting properties here edits the caller's tree. Every
// param child at any depth gets its parameter's default as a real (denormalised) value. Children
// whose id matches no parameter keep their values.
void resetParamValuesToDefaults (juce::ValueTree tree, juce::AudioProcessorValueTreeState& parameters)
{
    for (auto child : tree)
    {
        if (child.hasType (StateNames::paramTag))
            if (auto* parameter = parameters.getParameter (child.getProperty (StateNames::idAttribute).toString()))
                child.setProperty (StateNames::valueAttribute,
                                   (double)parameter->convertFrom0to1 (parameter->getDefaultValue()), nullptr);

        resetParamValuesToDefaults (child, parameters);
    }
}
} // namespace

ComparisonSlots::ComparisonSlots (juce::AudioProcessorValueTreeState& parameterTree, PresetStore* presets,
                                  Callbacks callbacksToUse)
    : parameters (parameterTree)
    , presetStore (presets)
    , callbacks (std::move (callbacksToUse))
{
    // Deadlines are compared relative to the counter, so "no window" is a deadline of now.
    suppressUntilMs = MillisecondClock::now();

    // An id with no parameter leaves a null pointer, and change tracking skips that entry.
    for (size_t i = 0; i < trackedParameterIds.size(); ++i)
        tracked[i] = parameters.getParameter (trackedParameterIds[i]);

    presetPath[0] = presetPath[1] = defaultPresetName;
    initialiseSlots();
}

ComparisonSlots::~ComparisonSlots() = default;

void ComparisonSlots::initialiseSlots()
{
    // juce::CriticalSection is re-entrant, so the calls below that take stateOperationLock again
    // from this thread do not block.
    const juce::ScopedLock sl (stateOperationLock);

    // Both slots start from the default preset when it can be loaded; otherwise the first
    // preparation fills the inactive slot from whatever the parameters are then.
    if (presetExists (defaultPresetName))
    {
        // Raised before the load, so the parameter changes the load causes do not set dirty bits.
        suppressChangeTracking();

        if (presetStore->loadPresetFile (presetStore->resolvePresetPath (defaultPresetName)))
        {
            const juce::SpinLock::ScopedLockType blocks (slotLock);
            snapshotLiveState (stateBlock[0]);
            // Slot B starts as a byte copy of A's block.
            stateBlock[1] = stateBlock[0];
            slotsInitialised = true;
        }
    }

    // Runs whether or not the load worked: A's baseline is the live values, B gets the same
    // baseline, and both start clean.
    captureBaseline (0);
    copyBaselineAToB();
    dirtyMask[0] = 0;
    dirtyMask[1] = 0;
}

// Acts only until the slots are first marked initialised. A block already stored for the inactive
// slot is kept.
void ComparisonSlots::fillInactiveSlotOnFirstPrepare()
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

void ComparisonSlots::switchToSlotA()
{
    switchToSlot (0);
}
void ComparisonSlots::switchToSlotB()
{
    switchToSlot (1);
}

void ComparisonSlots::switchToSlot (int slot)
{
    const juce::ScopedLock sl (stateOperationLock);
    if (activeSlot.load() == slot)
        return;

    // The short window covers the parameter changes that applying the stored block causes.
    suppressChangeTrackingFor (80);

    {
        const juce::SpinLock::ScopedLockType blocks (slotLock);
        // The live state is saved into the slot being left before activeSlot changes, so that slot
        // can be restored when it is switched back.
        snapshotLiveState (stateBlock[1 - slot]);
    }

    stateA = slot == 0;
    activeSlot = slot;

    // A slot that was never filled, or holds nothing usable, takes over the current sound.
    applyStoredBlock (slot);

    // A slot with no baseline gets one from the values now live, and its mask is then measured
    // against that baseline.
    ensureSlotBaseline (slot);
    recomputeDirtyMask (slot);
    notifyStateChanged();
}

bool ComparisonSlots::applyStoredBlock (int slot)
{
    // The block is copied under the spin lock, and that copy is applied after the lock is
    // released. An empty block returns false and leaves the parameters as they are.
    juce::MemoryBlock stored;
    {
        const juce::SpinLock::ScopedLockType blocks (slotLock);
        stored = stateBlock[clampSlot (slot)];
    }

    return !stored.isEmpty() && applyStateBlock (stored);
}

void ComparisonSlots::copyBaselineAToB()
{
    for (size_t i = 0; i < trackedParameterIds.size(); ++i)
        baseline[1][i] = baseline[0][i].load();

    hasBaseline[1] = true;
}

bool ComparisonSlots::getSlotBlock (int slot, juce::MemoryBlock& block)
{
    const juce::ScopedLock sl (stateOperationLock);
    slot = clampSlot (slot);

    // For the active slot the block is built from the live parameters, because its stored block is
    // only refreshed when the slot is left.
    if (slot == activeSlot.load())
    {
        auto copy = parameters.copyState();
        removeNonSlotEntries (copy);
        if (!stateTreeToBlock (copy, block))
            return false;
    }
    else
    {
        const juce::SpinLock::ScopedLockType blocks (slotLock);
        block = stateBlock[slot];
    }

    // The block is filled in even when the compatibility check fails and false is returned.
    return isCompatibleStateBlock (block);
}

bool ComparisonSlots::getSlotContents (int slot, SlotContents& contents)
{
    const juce::ScopedLock sl (stateOperationLock);
    slot = clampSlot (slot);

    juce::MemoryBlock block;
    // contents is changed only when the block can be obtained.
    if (!getSlotBlock (slot, block))
        return false;

    contents.stateBlock = std::move (block);
    contents.presetPath = presetPath[slot];
    contents.dirty = dirtyMask[slot].load() != 0;
    contents.hasBaseline = hasBaseline[slot].load();
    contents.baseline = getSlotBaseline (slot);
    return true;
}

std::vector<float> ComparisonSlots::getSlotBaseline (int slot) const
{
    slot = clampSlot (slot);

    std::vector<float> values;
    for (const auto& value : baseline[slot])
        values.push_back (value.load());

    return values;
}

bool ComparisonSlots::copySlot (int sourceSlot, int targetSlot)
{
    const juce::ScopedLock sl (stateOperationLock);
    sourceSlot = clampSlot (sourceSlot);
    targetSlot = clampSlot (targetSlot);

    // Copying a slot onto itself does nothing and counts as success.
    if (sourceSlot == targetSlot)
        return true;

    juce::MemoryBlock block;
    if (!getSlotBlock (sourceSlot, block))
        return false;

    const auto values = getSlotBaseline (sourceSlot);
    if (!loadBlockIntoSlot (targetSlot, block))
        return false;

    // The dirty state carries over only as a flag. setSlotInfo turns it into a mask of 1, so a
    // source mask of 0b1010 becomes 1 in the target.
    setSlotInfo (targetSlot, presetPath[sourceSlot], dirtyMask[sourceSlot].load() != 0, hasBaseline[sourceSlot].load(),
                 values);
    return true;
}

bool ComparisonSlots::copyActiveSlotToOther()
{
    const juce::ScopedLock sl (stateOperationLock);
    const auto active = clampSlot (activeSlot.load());
    return copySlot (active, 1 - active);
}

void ComparisonSlots::setSlotInfo (int slot, const juce::String& presetName, bool dirty, bool withBaseline,
                                   const std::vector<float>& baselineValues)
{
    const juce::ScopedLock sl (stateOperationLock);
    slot = clampSlot (slot);

    // Blanks are trimmed and an empty name falls back to the default name.
    const auto name = UnicodeText::trimAsciiBlanks (presetName);
    presetPath[slot] = name.isEmpty() ? defaultPresetName : name;

    for (size_t i = 0; i < trackedParameterIds.size(); ++i)
    {
        const auto value = i < baselineValues.size() ? baselineValues[i] : 0.0f;
        // Missing entries become 0, and values are clamped to the range 0 to 1: 1.7 becomes 1 and
        // -0.2 becomes 0.
        baseline[slot][i] = value >= 0.0f ? juce::jmin (value, 1.0f) : 0.0f; // NaN becomes 0 too
    }

    hasBaseline[slot] = withBaseline;
    // Without a baseline, a slot never counts as dirty.
    dirtyMask[slot] = withBaseline && dirty ? 1 : 0;
    notifyStateChanged();
}

bool ComparisonSlots::resetSlotToDefault (int slot)
{
    const juce::ScopedLock sl (stateOperationLock);
    slot = clampSlot (slot);

    // Starting from a copy of the live tree keeps the tree's structure, and only the values change
    // to defaults.
    auto defaults = parameters.copyState();
    resetParamValuesToDefaults (defaults, parameters);
    removeNonSlotEntries (defaults);

    juce::MemoryBlock block;
    if (!stateTreeToBlock (defaults, block) || !loadBlockIntoSlot (slot, block))
        return false;

    // The active slot now holds the defaults live, so its baseline can be taken at once.
    if (slot == activeSlot.load())
        captureBaseline (slot);
    else
        hasBaseline[slot] = false; // the next switch to it captures a fresh one

    presetPath[slot] = defaultPresetName;
    dirtyMask[slot] = 0;
    notifyStateChanged();
    return true;
}

void ComparisonSlots::ensureSlotBaseline (int slot)
{
    const juce::ScopedLock sl (stateOperationLock);
    slot = clampSlot (slot);

    if (hasBaseline[slot].load())
        return;

    // The name is chosen in order: the default preset, the bare default preset, the first listed
    // preset, and the default name when no preset is listed.
    if (presetPath[slot].isEmpty())
    {
        if (presetExists (defaultPresetName))
        {
            presetPath[slot] = defaultPresetName;
        }
        else if (presetExists (StateNames::bareDefaultPresetName))
        {
            presetPath[slot] = StateNames::bareDefaultPresetName;
        }
        else
        {
            const auto listed = presetStore != nullptr ? presetStore->listPresets() : juce::StringArray();
            presetPath[slot] = listed.isEmpty() ? defaultPresetName : listed[0];
        }
    }

    // The baseline comes from the live values, so it fits only the active slot, as in
    // switchToSlot.
    captureBaseline (slot);
}

void ComparisonSlots::markPresetLoaded (int slot, const juce::String& presetName)
{
    const juce::ScopedLock sl (stateOperationLock);
    slot = clampSlot (slot);

    setSlotPresetPath (slot, presetName);
    captureBaseline (slot);
    // Through the processor's callbacks, this tells the engine that the state was reloaded.
    markStateReloaded();
}

void ComparisonSlots::setSlotPresetPath (int slot, const juce::String& presetName)
{
    const juce::ScopedLock sl (stateOperationLock);
    slot = clampSlot (slot);

    // Unlike setSlotInfo, an empty name is stored as empty. ensureSlotBaseline later replaces an
    // empty name.
    const auto name = UnicodeText::trimAsciiBlanks (presetName);
    if (name != presetPath[slot])
    {
        presetPath[slot] = name;
        notifyStateChanged();
    }
}

juce::String ComparisonSlots::getSlotPresetPath (int slot) const
{
    const juce::ScopedLock sl (stateOperationLock);
    return presetPath[clampSlot (slot)];
}

bool ComparisonSlots::isSlotDirty (int slot) const
{
    // These getters read atomics and take no lock.
    return dirtyMask[clampSlot (slot)].load() != 0;
}
int ComparisonSlots::getDirtyMask (int slot) const
{
    return dirtyMask[clampSlot (slot)].load();
}
bool ComparisonSlots::slotHasBaseline (int slot) const
{
    return hasBaseline[clampSlot (slot)].load();
}

bool ComparisonSlots::areSlotsInitialised() const
{
    const juce::ScopedLock sl (stateOperationLock);
    return slotsInitialised;
}

bool ComparisonSlots::presetExists (const juce::String& presetName) const
{
    if (presetStore == nullptr)
        return false;

    const auto path = presetStore->resolvePresetPath (presetName);
    // An empty resolved path, or a path that is not a regular file, counts as missing.
    return path.isNotEmpty() && juce::File (path).existsAsFile();
}

bool ComparisonSlots::pasteIntoSlot (int slot, const juce::MemoryBlock& block, const juce::String& presetName,
                                     bool dirty, bool withBaseline, const std::vector<float>& baselineValues)
{
    const juce::ScopedLock sl (stateOperationLock);

    if (!loadBlockIntoSlot (slot, block))
        return false;

    // A blank name becomes the default name. Any other name is trimmed inside setSlotInfo.
    setSlotInfo (slot, UnicodeText::trimAsciiBlanks (presetName).isEmpty() ? defaultPresetName : presetName, dirty,
                 withBaseline, baselineValues);
    return true;
}

bool ComparisonSlots::applyPresetToActiveSlot (const juce::String& presetName)
{
    const juce::ScopedLock sl (stateOperationLock);

    auto* bypass = parameters.getParameter (ParameterIds::bypassOn);
    // The bypass state is read before the load, because the preset file may change it.
    const auto wasBypassed = bypass != nullptr && bypass->getValue() > 0.5f;
    const auto slot = clampSlot (activeSlot.load());

    // Raised before the load, so the changes it causes leave the dirty mask alone.
    suppressChangeTracking();

    if (presetStore == nullptr || !presetStore->loadPresetFile (presetStore->resolvePresetPath (presetName)))
        return false;

    // Names are compared case-folded, so the default preset is recognised under any
    // capitalisation.
    if (CaseFold::equalIgnoringCase (presetName, defaultPresetName))
        restoreFactoryDefaultSwitches();

    // A preset never changes the bypass.
    const auto bypassValue = wasBypassed ? 1.0f : 0.0f;
    // The bypass is written back only when the load changed it.
    if (bypass != nullptr && !juce::exactlyEqual (bypass->getValue(), bypassValue))
        bypass->setValueNotifyingHost (bypassValue);

    markPresetLoaded (slot, presetName);
    return true;
}

// "Factory/Default" means every character stage off and the link at Stereo, whatever the file on
// disk was edited to.
void ComparisonSlots::restoreFactoryDefaultSwitches()
{
    for (const auto* id : {ParameterIds::warm, ParameterIds::trafo, ParameterIds::tube, ParameterIds::clara,
                           ParameterIds::grit, ParameterIds::fx})
    {
        if (auto* parameter = parameters.getParameter (id))
        {
            // Each switch is set inside a change gesture, so the host records one edit per
            // parameter.
            parameter->beginChangeGesture();
            parameter->setValueNotifyingHost (0.0f);
            parameter->endChangeGesture();
        }
    }

    if (auto* link = parameters.getParameter (ParameterIds::clampLinkMode))
    {
        const auto& range = link->getNormalisableRange();
        link->beginChangeGesture();
        // A real value of 0 is snapped to the link's range and then normalised before it is set.
        link->setValueNotifyingHost (range.convertTo0to1 (range.snapToLegalValue (0.0f)));
        link->endChangeGesture();
    }
}
