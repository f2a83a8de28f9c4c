#pragma once

#include "engine/stages/ClampStage.h"
#include "engine/stages/ClaraStage.h"
#include "engine/stages/FxStage.h"
#include "engine/stages/GritStage.h"
#include "engine/stages/SafetyLimiter.h"
#include "engine/stages/TrafoStage.h"
#include "engine/stages/TubeStage.h"
#include "engine/stages/WarmStage.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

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

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuarnAudioProcessor)
};
