#pragma once

#include "engine/stages/ClampStage.h"
#include "engine/stages/ClaraStage.h"
#include "engine/stages/FxStage.h"
#include "engine/stages/GritStage.h"
#include "engine/stages/SafetyLimiter.h"
#include "engine/stages/TrafoStage.h"
#include "engine/stages/TubeStage.h"
#include "engine/stages/WarmStage.h"
#include "engine/FrameValues.h"
#include "engine/InputFilters.h"
#include "engine/NonFiniteGuard.h"
#include "state/PresetStore.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <vector>

// The plug-in instance the VST3 wrapper drives: owns the parameter tree, the processing chain,
// the meter values the editor reads and the settings the editor's buttons write.
class QuarnAudioProcessor : public juce::AudioProcessor,
                            public juce::ChangeBroadcaster,
                            public juce::AudioProcessorValueTreeState::Listener,
                            public juce::AsyncUpdater
{
public:
    QuarnAudioProcessor();
    ~QuarnAudioProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    void reset() override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void handleAsyncUpdate() override;

    // Never null: an unknown id yields a shared value of 0.
    std::atomic<float>* getRawParameterPointer (const juce::String& parameterId);

    juce::AudioProcessorValueTreeState valueTreeState;

    std::atomic<float>* inGainDbRaw = nullptr;
    std::atomic<float>* outGainDbRaw = nullptr;
    std::atomic<float>* bypassOnRaw = nullptr;
    std::atomic<float>* clampCeilDbRaw = nullptr;
    std::atomic<float>* releaseMsRaw = nullptr;
    std::atomic<float>* inputHpfRaw = nullptr;
    std::atomic<float>* inputLpfRaw = nullptr;
    std::atomic<float>* warmRaw = nullptr;
    std::atomic<float>* trafoRaw = nullptr;
    std::atomic<float>* tubeRaw = nullptr;
    std::atomic<float>* claraRaw = nullptr;
    std::atomic<float>* gritRaw = nullptr;
    std::atomic<float>* fxRaw = nullptr;
    std::atomic<float>* modeRaw = nullptr;
    std::atomic<float>* safeLimiterModeRaw = nullptr;
    std::atomic<float>* clampLinkModeRaw = nullptr;

    // What the engine reads of each parameter: the last finite value (NonFiniteGuard::LastFinite).
    NonFiniteGuard::LastFinite inGainDbValue, outGainDbValue, bypassOnValue, clampCeilDbValue, releaseMsValue,
        inputHpfValue, inputLpfValue, warmValue, trafoValue, tubeValue, claraValue, gritValue, fxValue, modeValue,
        safeLimiterModeValue, clampLinkModeValue;

    // Written by the editor's buttons, read once per block; not parameters, not saved.
    std::atomic<int> clipShapeOne { 0 };
    std::atomic<int> clipShapeTwo { 0 };
    std::atomic<int> inputFilterType { 0 };

    std::array<std::atomic<float>, 2> outputPeakDb { -100.0f, -100.0f };
    std::array<std::atomic<float>, 2> gainReductionDb { 0.0f, 0.0f };

    std::atomic<bool> uiShortcutsEnabled { true };

    // The character and protection stages own their filters and envelopes.
    WarmStage warmStage;
    ClaraStage claraStage;
    TrafoStage trafoStage;
    TubeStage tubeStage;
    GritStage gritStage;
    ClampStage clampStage;
    FxStage fxStage;
    SafetyLimiter safetyLimiter;

    //==============================================================================
    // Real-time frame: smoothing, per-sample ramps and the state carried between blocks.
    using SmoothedLinear = juce::SmoothedValue<float>;
    using SmoothedCutoff = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Multiplicative>;

    SmoothedLinear inGainSmooth { 1.0f }, outGainSmooth { 1.0f };
    SmoothedCutoff hpfCutoffSmooth { 10.0f }, lpfCutoffSmooth { 20000.0f };
    SmoothedLinear hpfOnSmooth { 0.0f }, lpfOnSmooth { 0.0f };
    SmoothedLinear ceilingGainSmooth { 1.0f };
    SmoothedLinear warmSmooth { 0.0f }, trafoSmooth { 0.0f }, tubeSmooth { 0.0f },
                   claraSmooth { 0.0f }, gritSmooth { 0.0f }, fxSmooth { 0.0f };
    SmoothedLinear modeSmooth { 0.0f };
    SmoothedLinear releaseCoefSmooth { 0.0f };

    // Warm, Clara, Grit, FX: last block's switch, and a state reset owed since it turned on.
    enum ResettableStage { warmIndex, claraIndex, gritIndex, fxIndex, numResettableStages };
    bool stageWasOn[numResettableStages] {};
    bool stageResetPending[numResettableStages] {};

    // Input silence counted in samples (up to the Warm ring-out time), and whether Warm's
    // filters were cleared in the present silence.
    int silentInputSamples = 0;
    bool warmTailCleared = false;

    float wanderValue = 0.0f, wanderTarget = 0.0f, wanderCoef = 0.0f;
    int wanderSamplesLeft = 0;

    float currentSampleRate = 44100.0f;

    SmoothedLinear safeOnSmooth { 0.0f }, dualMonoSmooth { 0.0f }, safeCoefSmooth { 0.0f };
    int lastClampLinkMode = -1;

    InputFilterStage inputFilters; // inputHighPass[2], inputLowPass[2]
    juce::Random random;

    juce::AudioBuffer<float> dryBuffer;
    int rampCapacity = 0;
    SmoothedLinear bypassMixSmooth { 1.0f }, declickFadeSmooth { 1.0f };

    int rampLength = 0;
    juce::HeapBlock<float> rampInGain, rampOutGain, rampBypassMix, rampHpfCutoff, rampLpfCutoff,
                           rampHpfOn, rampLpfOn, rampCeilingGain, rampClipCeiling, rampLimiterThreshold,
                           rampReleaseCoef, rampWarm, rampClara, rampTrafo, rampTube, rampGrit, rampFx,
                           rampMode, rampDeclickFade, rampSafeOn, rampSafeCoef, rampDualMono;

    int lastSafeLimiterMode = -1;
    float safeCoefSampleRate = 0.0f;
    bool safeCoefRamping = false;
    float safeCoefValue = 0.0f;
    bool releaseCoefRamping = false;
    float releaseCoefValue = 0.0f;

    // Set whenever the live parameters were replaced; the next block fades in from its last output.
    std::atomic<bool> stateReloaded { false };
    float declickHold[2] {};
    float lastOutput[2] {};

    void resetDspState();
    void allocateRamps (int length);
    void fillRamps (int count);
    void runInputFiltersWhileBypassed (juce::AudioBuffer<float>& buffer, int startSample, int numSamples, int numChannels);

private:
    BlockValues readBlockValues();
    void startDeclickIfReloaded (int numChannels);
    void applyLinkChange (int linkMode);
    void retargetSafetyRelease (int limiterMode);
    void setBlockTargets (const BlockValues& block);
    void carryOutOwedResets (bool silent);
    void clearRungOutWarmTail (bool silent, int numSamples);
    void advanceWander (int numSamples, float releaseCoef);
    void resetEnvelopes();
    void processBypassedBlock (juce::AudioBuffer<float>& buffer, int numChannels);
    void rememberLastOutput (const juce::AudioBuffer<float>& buffer, int numChannels);
    void processChunks (juce::AudioBuffer<float>& buffer, int numChannels, const BlockValues& block, bool crossfade);
    ChunkValues computeChunkValues (int count, const BlockValues& block) const;
    template <int numChannels>
    void runChain (float* const* channels, int count, const BlockValues& block, const ChunkValues& chunk, BlockMeters& meters);
    void finishChunk (juce::AudioBuffer<float>& buffer, int startSample, int count, int numChannels, bool crossfade, BlockMeters& meters);
    void publishMeters (const float* peaks, float totalGainLeft, float totalGainRight);

public:
    std::unique_ptr<PresetStore> presetStore;

    //==============================================================================
    // Comparison slots A and B, change tracking and the host state chunk (state/).
    //
    // Locks, always taken in this order: stateOperationLock (whole slot and state operations),
    // slotLock (the two slot blocks), then the parameter tree's own lock. Parameter listeners
    // and the audio thread take none of them; they read the atomics below.

    // Change tracking
    void notifyPresetStateChanged();
    void captureBaseline (int slot);
    void recomputeDirtyMask (int slot);
    static bool valuesDisplayEqual (juce::AudioProcessorValueTreeState& tree, const juce::String& id,
                                    float normalisedA, float normalisedB);
    static juce::String formatValueForCompare (const juce::String& id, float value);
    void suppressChangeTracking();
    void suppressChangeTrackingFor (int milliseconds);
    bool isChangeTrackingSuppressed() const;
    void markStateReloaded();

    // Slot blocks and slot operations
    void snapshotLiveState (juce::MemoryBlock& block);
    static bool stateTreeToBlock (const juce::ValueTree& tree, juce::MemoryBlock& block);
    bool applyStateBlock (const juce::MemoryBlock& block);
    static bool isCompatibleStateBlock (const juce::MemoryBlock& block);
    bool getSlotBlock (int slot, juce::MemoryBlock& block);
    std::vector<float> getSlotBaseline (int slot) const;
    bool loadBlockIntoSlot (int slot, const juce::MemoryBlock& block);
    void switchToSlotA();
    void switchToSlotB();
    bool copySlot (int sourceSlot, int targetSlot);
    bool copyActiveSlotToOther();
    void setSlotInfo (int slot, const juce::String& presetName, bool dirty, bool withBaseline,
                      const std::vector<float>& baselineValues);
    bool resetSlotToDefault (int slot);
    void ensureSlotBaseline (int slot);
    void markPresetLoaded (int slot, const juce::String& presetName);
    void setSlotPresetPath (int slot, const juce::String& presetName);
    juce::String getSlotPresetPath (int slot) const;
    bool isSlotDirty (int slot) const;
    bool slotHasBaseline (int slot) const;
    bool areSlotsInitialised() const;
    bool presetExists (const juce::String& presetName) const;
    static void removeNonSlotEntries (juce::ValueTree& tree);
    static void removeParamChildren (juce::ValueTree& tree, const juce::String& id);
    static bool carryOverParam (const juce::ValueTree& liveCopy, juce::ValueTree& loaded, const juce::String& id);

    // Host state chunk
    bool readBaselineBlock (int slot, const juce::XmlElement& root, const juce::String& childName);
    juce::String encodeBaselineBlock (int slot) const;

    std::atomic<bool> stateChangePending { false };
    std::atomic<int> stateChangeCounter { 0 };

    // Single words the parameter listener reads on any thread while slot operations write them.
    std::atomic<float> baseline[2][15] {};
    std::atomic<bool> hasBaseline[2] { false, false };
    std::atomic<int> dirtyMask[2] { 0, 0 };
    std::atomic<juce::uint32> suppressUntilMs { 0 };
    std::atomic<bool> isStateA { true };
    std::atomic<int> activeSlot { 0 };

private:
    // Comparison slots (state/): guarded by stateOperationLock, the blocks also by slotLock.
    void initialiseSlots();
    void fillInactiveSlotOnFirstPrepare();
    void startChangeTracking();
    void stopChangeTracking();
    void switchToSlot (int slot);
    bool applyStoredBlock (int slot);
    void copyBaselineAToB();
    void restoreLegacyState (const juce::XmlElement& root);
    void restoreCurrentState (const juce::XmlElement& root);

    juce::String presetPath[2] { "Factory/Default", "Factory/Default" };
    juce::MemoryBlock stateBlock[2];
    juce::SpinLock slotLock;
    bool slotsInitialised = false;
    mutable juce::CriticalSection stateOperationLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuarnAudioProcessor)
};
