#include "plugin/QuarnAudioProcessor.h"

#include "parameters/ParameterIds.h"
#include "parameters/ParameterLayout.h"
#include "state/MillisecondClock.h"

std::unique_ptr<PresetStore> QuarnAudioProcessor::userPresetStore (juce::AudioProcessorValueTreeState& parameters)
{
    return std::make_unique<PresetStore> (parameters, "Quarn");
}

QuarnAudioProcessor::QuarnAudioProcessor (const PresetStoreFactory& makePresetStore)
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    , valueTreeState (*this, nullptr, "QuarnParams", createParameterLayout())
    , engine (valueTreeState)
    , presetStore (makePresetStore != nullptr ? makePresetStore (valueTreeState) : nullptr)
    , slots (valueTreeState, presetStore.get(),
             {[this] { notifyPresetStateChanged(); }, [this] { engine.markStateReloaded(); }})
    , hostChunk (valueTreeState, slots)
{
    for (const auto* id : trackedParameterIds)
        valueTreeState.addParameterListener (id, this);

    // A listener list sets up its bookkeeping on its first call, which allocates: make that
    // call here, on the message thread, not when a host first automates on the audio thread.
    for (const auto* id : trackedParameterIds)
        if (auto* parameter = valueTreeState.getParameter (id))
            parameter->sendValueChangedMessageToListeners (parameter->getValue());
}

QuarnAudioProcessor::~QuarnAudioProcessor()
{
    cancelPendingUpdate();
    stateChangePending = false;

    for (const auto* id : trackedParameterIds)
        valueTreeState.removeParameterListener (id, this);
}

const juce::String QuarnAudioProcessor::getName() const
{
    return "Quarn";
}

void QuarnAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    slots.fillInactiveSlotOnFirstPrepare();
    engine.prepare (sampleRate, maximumExpectedSamplesPerBlock, getTotalNumOutputChannels());
    blockGap.restart (MillisecondClock::now(), maximumExpectedSamplesPerBlock, sampleRate);
}

void QuarnAudioProcessor::releaseResources() {}

void QuarnAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // A host whose transport stopped may send no blocks until it plays again (Qtractor without
    // monitoring): what changed meanwhile was never heard, so it must not glide in.
    if (buffer.getNumSamples() > 0 && blockGap.startsAfterGap (MillisecondClock::now(), buffer.getNumSamples()))
        engine.resumeAfterGap();

    engine.process (buffer);
    blocksProcessed.fetch_add (1, std::memory_order_relaxed);
}

void QuarnAudioProcessor::reset()
{
    engine.reset();
}

void QuarnAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    hostChunk.save (destData);
}

void QuarnAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    hostChunk.restore (data, sizeInBytes);
}

// The audio thread may get here when a host automates: no locks, no allocation.
void QuarnAudioProcessor::parameterChanged (const juce::String& parameterID, float)
{
    slots.parameterChanged (parameterID);
}

void QuarnAudioProcessor::notifyPresetStateChanged()
{
    ++stateChangeCounter;

    auto expected = false;
    if (stateChangePending.compare_exchange_strong (expected, true))
        triggerAsyncUpdate();
}

void QuarnAudioProcessor::handleAsyncUpdate()
{
    // Without listeners the broadcaster's own message finds nobody to call.
    if (stateChangePending.exchange (false))
        sendChangeMessage();
}

double QuarnAudioProcessor::getTailLengthSeconds() const
{
    return 0.0;
}
bool QuarnAudioProcessor::acceptsMidi() const
{
    return false;
}
bool QuarnAudioProcessor::producesMidi() const
{
    return false;
}

bool QuarnAudioProcessor::hasEditor() const
{
    return true;
}

int QuarnAudioProcessor::getNumPrograms()
{
    return 1;
}
int QuarnAudioProcessor::getCurrentProgram()
{
    return 0;
}
void QuarnAudioProcessor::setCurrentProgram (int) {}
const juce::String QuarnAudioProcessor::getProgramName (int)
{
    return {};
}
void QuarnAudioProcessor::changeProgramName (int, const juce::String&) {}

bool QuarnAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();

    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == output;
}

// The editor shows "MONO" on a one-channel layout: a layout change is news to it like a state change.
void QuarnAudioProcessor::processorLayoutsChanged()
{
    notifyPresetStateChanged();
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new QuarnAudioProcessor();
}
