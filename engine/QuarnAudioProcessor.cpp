/*
 * Builds the plug-in instance and answers the host's fixed questions. The constructor declares
 * stereo buses and builds the parameter tree. It hands the tree to the preset store, looks up each
 * parameter's atomic once and attaches its last-finite reader. Only then does it start change
 * tracking and set up the comparison slots; the destructor stops the tracking.
 */
#include "engine/QuarnAudioProcessor.h"

#include "engine/ParameterIds.h"
#include "engine/ParameterLayout.h"

// The tree is built in the member initialiser with no undo manager, so it already exists when the
// body hands it to the preset store.
QuarnAudioProcessor::QuarnAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      valueTreeState (*this, nullptr, "QuarnParams", createParameterLayout())
{
    presetStore = std::make_unique<PresetStore> (valueTreeState, "Quarn");

    // Each id is looked up once here; getRawParameterPointer cannot return null, so each attach
    // below gets a live pointer.
    inGainDbRaw        = getRawParameterPointer (ParameterIds::inGainDb);
    outGainDbRaw       = getRawParameterPointer (ParameterIds::outGainDb);
    bypassOnRaw        = getRawParameterPointer (ParameterIds::bypassOn);
    clampCeilDbRaw     = getRawParameterPointer (ParameterIds::clampCeilDb);
    releaseMsRaw       = getRawParameterPointer (ParameterIds::releaseMs);
    inputHpfRaw        = getRawParameterPointer (ParameterIds::inputHpf);
    inputLpfRaw        = getRawParameterPointer (ParameterIds::inputLpf);
    warmRaw            = getRawParameterPointer (ParameterIds::warm);
    trafoRaw           = getRawParameterPointer (ParameterIds::trafo);
    tubeRaw            = getRawParameterPointer (ParameterIds::tube);
    claraRaw           = getRawParameterPointer (ParameterIds::clara);
    gritRaw            = getRawParameterPointer (ParameterIds::grit);
    fxRaw              = getRawParameterPointer (ParameterIds::fx);
    modeRaw            = getRawParameterPointer (ParameterIds::mode);
    safeLimiterModeRaw = getRawParameterPointer (ParameterIds::safeLimiterMode);
    clampLinkModeRaw   = getRawParameterPointer (ParameterIds::clampLinkMode);

    inGainDbValue.attach (inGainDbRaw);
    outGainDbValue.attach (outGainDbRaw);
    bypassOnValue.attach (bypassOnRaw);
    clampCeilDbValue.attach (clampCeilDbRaw);
    releaseMsValue.attach (releaseMsRaw);
    inputHpfValue.attach (inputHpfRaw);
    inputLpfValue.attach (inputLpfRaw);
    warmValue.attach (warmRaw);
    trafoValue.attach (trafoRaw);
    tubeValue.attach (tubeRaw);
    claraValue.attach (claraRaw);
    gritValue.attach (gritRaw);
    fxValue.attach (fxRaw);
    modeValue.attach (modeRaw);
    safeLimiterModeValue.attach (safeLimiterModeRaw);
    clampLinkModeValue.attach (clampLinkModeRaw);

    // Tracking starts after every reader is attached and before the slots are set up; the
    // destructor undoes it.
    startChangeTracking();
    initialiseSlots();
}

QuarnAudioProcessor::~QuarnAudioProcessor()
{
    stopChangeTracking();
}

std::atomic<float>* QuarnAudioProcessor::getRawParameterPointer (const juce::String& parameterId)
{
    if (auto* value = valueTreeState.getRawParameterValue (parameterId))
        return value;

    // A function-local static, so every unknown id and every instance share this one atomic; a
    // write through one such pointer shows in all.
    static std::atomic<float> unknownParameter { 0.0f };
    return &unknownParameter;
}

const juce::String QuarnAudioProcessor::getName() const { return "Quarn"; }

// Zero seconds tells the host that no output follows the end of the input.
double QuarnAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool QuarnAudioProcessor::acceptsMidi() const { return false; }
bool QuarnAudioProcessor::producesMidi() const { return false; }

juce::AudioProcessorEditor* QuarnAudioProcessor::createEditor()
{
    // The caller takes ownership of the returned editor.
    return new juce::GenericAudioProcessorEditor (*this);
}

bool QuarnAudioProcessor::hasEditor() const { return true; }

// One program only; selecting or renaming one does nothing.
int QuarnAudioProcessor::getNumPrograms() { return 1; }
int QuarnAudioProcessor::getCurrentProgram() { return 0; }
void QuarnAudioProcessor::setCurrentProgram (int) {}
const juce::String QuarnAudioProcessor::getProgramName (int) { return {}; }
void QuarnAudioProcessor::changeProgramName (int, const juce::String&) {}

bool QuarnAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // Mono in with mono out passes, stereo in with mono out fails the last check, and any surround
    // output fails before it.
    const auto output = layouts.getMainOutputChannelSet();

    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == output;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // The plug-in wrapper calls this for each new instance and owns what it returns.
    return new QuarnAudioProcessor();
}
