#pragma once

#include "parameters/ParameterIds.h"
#include "state/PresetStore.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>
#include <vector>

// The two comparison slots A and B and their change tracking: each slot's parameter block
// (without the bypass), preset name, baseline and dirty mask; switching, copying, resetting,
// pasting and applying presets; which tracked controls of the active slot differ from what it
// was loaded with.
//
// Locks, always taken in this order: stateOperationLock (whole slot and state operations),
// slotLock (the two slot blocks), then the parameter tree's own lock. The parameter listener
// takes none of them: it reads and writes single atomic words, without allocating, because a
// host's automation may reach it on the audio thread.
class ComparisonSlots
{
public:
    // What the slots tell their owner: a change the editor shows (called on any thread), and
    // that the live parameters were replaced (the engine then fades in from its last output).
    struct Callbacks
    {
        std::function<void()> stateChanged;
        std::function<void()> stateReloaded;
    };

    // presets may be null: then no preset is ever found and the slots start from the live values.
    ComparisonSlots (juce::AudioProcessorValueTreeState& parameters, PresetStore* presets, Callbacks callbacks);
    ~ComparisonSlots();

    // Both slots start from the default preset when it can be loaded; otherwise the first
    // preparation fills the inactive slot from whatever the parameters are then.
    void fillInactiveSlotOnFirstPrepare();

    //==============================================================================
    // Slot operations (message thread); slot indices are clamped to 0..1.
    void switchToSlotA();
    void switchToSlotB();
    bool copySlot (int sourceSlot, int targetSlot);
    bool copyActiveSlotToOther();
    bool resetSlotToDefault (int slot);

    // A compatible copy of the slot's block (the live parameters for the active slot).
    bool getSlotBlock (int slot, juce::MemoryBlock& block);

    // Stores a compatible block in the slot and applies it when the slot is active.
    bool loadBlockIntoSlot (int slot, const juce::MemoryBlock& block);

    // What a slot holds, taken or given as one: its block, preset name, baseline and dirty mark.
    struct SlotContents
    {
        juce::MemoryBlock stateBlock;
        juce::String presetPath;
        bool dirty = false;
        bool hasBaseline = false;
        std::vector<float> baseline;
    };

    // The slot's contents in one step, so a host restore on another thread never lands between
    // its block and its name; false, leaving contents alone, when the block is not compatible.
    bool getSlotContents (int slot, SlotContents& contents);

    // A pasted block and its preset name, baseline and dirty flag, in one step: a host restore
    // on another thread never lands between them.
    bool pasteIntoSlot (int slot, const juce::MemoryBlock& block, const juce::String& presetName, bool dirty,
                        bool withBaseline, const std::vector<float>& baselineValues);

    // Loads a preset into the active slot and marks it loaded, in one step. Loading
    // "Factory/Default" also switches every character stage off and the link to Stereo; the
    // bypass stays as it was. A file that cannot be loaded changes nothing: no parameter, and the
    // slot keeps its name, baseline and dirty mark; false then.
    bool applyPresetToActiveSlot (const juce::String& presetName);

    void markPresetLoaded (int slot, const juce::String& presetName);
    void setSlotInfo (int slot, const juce::String& presetName, bool dirty, bool withBaseline,
                      const std::vector<float>& baselineValues);
    void ensureSlotBaseline (int slot);
    void setSlotPresetPath (int slot, const juce::String& presetName);

    juce::String getSlotPresetPath (int slot) const;
    bool isSlotDirty (int slot) const;
    int getDirtyMask (int slot) const;
    bool slotHasBaseline (int slot) const;
    std::vector<float> getSlotBaseline (int slot) const;
    bool areSlotsInitialised() const;
    int getActiveSlot() const noexcept { return activeSlot.load(); }
    bool isStateA() const noexcept { return stateA.load(); }
    bool presetExists (const juce::String& presetName) const;

    //==============================================================================
    // Change tracking
    void parameterChanged (const juce::String& parameterID) noexcept;
    void captureBaseline (int slot);
    void recomputeDirtyMask (int slot);
    void suppressChangeTracking();
    void suppressChangeTrackingFor (int milliseconds);
    bool isChangeTrackingSuppressed() const;

    // Whether two normalised values of a tracked parameter show the same text (two decimals,
    // whole numbers for the filters and switches, "OFF" at the filters' ends).
    static bool valuesDisplayEqual (const juce::RangedAudioParameter& parameter, int trackedIndex, float normalisedA,
                                    float normalisedB) noexcept;

    // The same for two real values of the tracked parameter at trackedIndex (its dirty-mask bit).
    static bool showsSameValue (int trackedIndex, float valueA, float valueB) noexcept;

    //==============================================================================
    // Slot blocks: the parameter tree without the bypass, as the framework's binary XML.
    static bool stateTreeToBlock (const juce::ValueTree& tree, juce::MemoryBlock& block);
    static bool isCompatibleStateBlock (const juce::MemoryBlock& block);
    static void removeNonSlotEntries (juce::ValueTree& tree);
    static void removeParamChildren (juce::ValueTree& tree, const juce::String& id);
    static bool carryOverParam (const juce::ValueTree& liveCopy, juce::ValueTree& loaded, const juce::String& id);

private:
    friend class HostStateChunk;

    void initialiseSlots();
    void switchToSlot (int slot);
    bool applyStoredBlock (int slot);
    bool applyStateBlock (const juce::MemoryBlock& block);
    void snapshotLiveState (juce::MemoryBlock& block);
    void copyBaselineAToB();
    void restoreFactoryDefaultSwitches();
    void notifyStateChanged() const;
    void markStateReloaded() const;

    juce::AudioProcessorValueTreeState& parameters;
    PresetStore* const presetStore;
    const Callbacks callbacks;

    // The tracked parameters in dirty-mask bit order, looked up once.
    std::array<juce::RangedAudioParameter*, trackedParameterIds.size()> tracked{};

    // Single words the parameter listener reads on any thread while slot operations write them.
    std::atomic<float> baseline[2][trackedParameterIds.size()]{};
    std::atomic<bool> hasBaseline[2]{false, false};
    std::atomic<int> dirtyMask[2]{0, 0};
    std::atomic<juce::uint32> suppressUntilMs{0};
    std::atomic<bool> stateA{true};
    std::atomic<int> activeSlot{0};

    // Guarded by stateOperationLock, the blocks also by slotLock.
    juce::String presetPath[2];
    juce::MemoryBlock stateBlock[2];
    juce::SpinLock slotLock;
    bool slotsInitialised = false;
    mutable juce::CriticalSection stateOperationLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComparisonSlots)
};
