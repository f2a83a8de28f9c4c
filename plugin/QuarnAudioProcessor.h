#pragma once

#include "engine/BlockGap.h"
#include "engine/QuarnEngine.h"
#include "state/ComparisonSlots.h"
#include "state/HostStateChunk.h"
#include "state/PresetStore.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>

// The plug-in instance the VST3 wrapper drives. The framework's operations hand their work to
// the owner of each concern: the engine processes, the comparison slots keep A and B with their
// change tracking, the host chunk saves and restores. The editor reaches them through the narrow
// interface at the end (parameters, slots, presets, meters and editor settings).
class QuarnAudioProcessor : public juce::AudioProcessor,
                            public juce::ChangeBroadcaster,
                            public juce::AudioProcessorValueTreeState::Listener,
                            public juce::AsyncUpdater
{
public:
    // Makes the preset store; may return null (no preset folder is touched then).
    using PresetStoreFactory = std::function<std::unique_ptr<PresetStore> (juce::AudioProcessorValueTreeState&)>;

    // The store on the user's preset folder, as the plug-in runs.
    static std::unique_ptr<PresetStore> userPresetStore (juce::AudioProcessorValueTreeState& parameters);

    // No preset store at all: for instances that must never touch the disk.
    static std::unique_ptr<PresetStore> noPresetStore (juce::AudioProcessorValueTreeState&) { return nullptr; }

    explicit QuarnAudioProcessor (const PresetStoreFactory& makePresetStore = userPresetStore);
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
    // Defined with the editor (ui/editor), which depends on this class, not the other way round.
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
    void processorLayoutsChanged() override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void handleAsyncUpdate() override;

    //==============================================================================
    // What the editor works with.
    juce::AudioProcessorValueTreeState& getParameterState() noexcept { return valueTreeState; }
    ComparisonSlots& getSlots() noexcept { return slots; }
    PresetStore* getPresetStore() noexcept { return presetStore.get(); }

    // Meters the engine publishes and the settings the editor's buttons write.
    EditorExchange& getEditorExchange() noexcept { return engine.exchange(); }
    // Advanced after every block, so the meters can tell a stopped host from a steady signal.
    const std::atomic<juce::uint32>& getBlockCount() const noexcept { return blocksProcessed; }

    bool areShortcutsEnabled() const noexcept { return hostChunk.areShortcutsEnabled(); }
    void setShortcutsEnabled (bool enabled) noexcept { hostChunk.setShortcutsEnabled (enabled); }

    // Counts every change notification, delivered or not.
    int getStateChangeCount() const noexcept { return stateChangeCounter.load(); }

private:
    void notifyPresetStateChanged();

    std::atomic<bool> stateChangePending{false};
    std::atomic<int> stateChangeCounter{0};
    std::atomic<juce::uint32> blocksProcessed{0};
    BlockGap blockGap;

    juce::AudioProcessorValueTreeState valueTreeState;
    QuarnEngine engine;
    std::unique_ptr<PresetStore> presetStore;
    ComparisonSlots slots;
    HostStateChunk hostChunk;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuarnAudioProcessor)
};
