/*
 * Wraps one VST3 instance loaded through JUCE, for the command-line host and the validation
 * checks. `Plugin::load` creates the instance. Parameters are found by this plug-in's string ids,
 * which are translated to and from VST3 numbers. `prepare` sets the bus layout and rate before
 * `process` or `render` feed it audio in place. State is available as JUCE's host state or,
 * through `PluginChunk`, as the plug-in's own chunk. Free functions read and write audio files and
 * install an X error handler.
 */
#include "PluginHost.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include "PluginChunk.h"

#include "parameters/ParameterIds.h"

#include <X11/Xlib.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <public.sdk/source/common/memorystream.h>

namespace TestHost
{
namespace
{
    int ignoreXError (Display*, XErrorEvent*)
    {
        // Returning 0 makes Xlib ignore the error instead of taking its default action.
        return 0;
    }

    // VST3 carries parameters by number. JUCE's wrapper derives that number from the string id
    // (its hash, masked to 31 bits); map the numbers of our own ids back to their names.
    juce::String vst3NumberOf (const juce::String& id)
    {
        // Masking clears the sign bit, so a negative hash still gives a non-negative number.
        return juce::String ((juce::uint32)id.hashCode() & 0x7fffffffu);
    }

    juce::String nameOfVst3Number (const juce::String& number)
    {
        if (number == vst3NumberOf (ParameterIds::bypassOn))
            return ParameterIds::bypassOn;

        // Only ids in `trackedParameterIds`, plus the bypass, are mapped back. Any other number is
        // returned as it stands.
        for (const auto* id : trackedParameterIds)
            if (number == vst3NumberOf (id))
                return id;

        return number;
    }

    juce::String groupPathOf (const juce::AudioProcessorParameterGroup& tree,
                              const juce::AudioProcessorParameter* parameter)
    {
        // Searches every nested subgroup, but returns only the name of the group directly holding
        // the parameter. A parameter at the top level gets an empty name.
        for (auto* group : tree.getSubgroups (true))
            for (auto* p : group->getParameters (false))
                if (p == parameter)
                    return group->getName();

        return {};
    }
} // namespace

juce::String parameterIdOf (const juce::AudioProcessorParameter& p)
{
    // Parameters that are not hosted VST3 parameters get an empty id.
    if (auto* hosted = dynamic_cast<const juce::HostedAudioProcessorParameter*> (&p))
        return nameOfVst3Number (hosted->getParameterID());
    return {};
}

void installXErrorGuard()
{
    XSetErrorHandler (ignoreXError);
}

Plugin::Plugin (std::unique_ptr<juce::AudioPluginInstance> instanceToUse, juce::PluginDescription d)
    : plugin (std::move (instanceToUse))
    , desc (std::move (d))
{
}

std::unique_ptr<Plugin> Plugin::load (const juce::File& bundle, double sampleRate, int blockSize, juce::String& error)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, bundle.getFullPathName());

    if (types.isEmpty())
    {
        error = "no VST3 plug-in found in " + bundle.getFullPathName();
        return nullptr;
    }

    // Only the first type found in the bundle is instantiated.
    auto instance = format.createInstanceFromDescription (*types[0], sampleRate, blockSize, error);
    if (instance == nullptr)
        return nullptr;

    return std::unique_ptr<Plugin> (new Plugin (std::move (instance), *types[0]));
}

std::vector<ParameterInfo> Plugin::parameters() const
{
    std::vector<ParameterInfo> result;
    const auto* bypass = plugin->getBypassParameter();

    for (auto* p : plugin->getParameters())
    {
        ParameterInfo info;
        info.id = parameterIdOf (*p);

        info.name = p->getName (1024);
        info.group = groupPathOf (plugin->getParameterTree(), p);
        info.defaultValue = p->getDefaultValue();
        // The texts come from the two ends of the normalised range, 0 and 1.
        info.minText = p->getText (0.0f, 1024);
        info.maxText = p->getText (1.0f, 1024);
        info.defaultText = p->getText (info.defaultValue, 1024);
        info.numSteps = p->getNumSteps();
        info.isBypass = (p == bypass);
        result.push_back (info);
    }

    return result;
}

juce::AudioProcessorParameter* Plugin::findParameter (const juce::String& id) const
{
    for (auto* p : plugin->getParameters())
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p))
            if (hosted->getParameterID() == id || hosted->getParameterID() == vst3NumberOf (id))
                return p;

    return nullptr;
}

bool Plugin::setParameterNormalised (const juce::String& id, float value)
{
    auto* p = findParameter (id);
    if (p == nullptr)
        return false;

    p->setValueNotifyingHost (value);
    return true;
}

bool Plugin::setParameterFromText (const juce::String& id, const juce::String& text)
{
    auto* p = findParameter (id);
    if (p == nullptr)
        return false;

    // The text is parsed by the parameter itself; `setParameterFromText` reports false only when
    // the id is unknown.
    p->setValueNotifyingHost (p->getValueForText (text));
    return true;
}

bool Plugin::supportsLayout (const juce::AudioChannelSet& in, const juce::AudioChannelSet& out) const
{
    auto layout = plugin->getBusesLayout();
    // Without at least one input and one output bus there is nothing to test. Only bus 0 is
    // changed.
    if (layout.inputBuses.isEmpty() || layout.outputBuses.isEmpty())
        return false;

    layout.inputBuses.getReference (0) = in;
    layout.outputBuses.getReference (0) = out;
    return plugin->checkBusesLayoutSupported (layout);
}

bool Plugin::prepare (int numChannels, double sampleRate, int blockSize, bool releaseFirst)
{
    if (releaseFirst)
        plugin->releaseResources();

    // 1 gives mono and 2 gives stereo.
    const auto set = juce::AudioChannelSet::canonicalChannelSet (numChannels);
    auto layout = plugin->getBusesLayout();
    layout.inputBuses.getReference (0) = set;
    layout.outputBuses.getReference (0) = set;

    // `setBusesLayout` is called only when the layout actually changes.
    if (layout != plugin->getBusesLayout() && !plugin->setBusesLayout (layout))
        return false;

    // The rate and block size are recorded before `prepareToPlay` receives them.
    plugin->setRateAndBufferSizeDetails (sampleRate, blockSize);
    plugin->prepareToPlay (sampleRate, blockSize);
    return true;
}

bool Plugin::prepare (const juce::AudioProcessor::BusesLayout& layout, double sampleRate, int blockSize)
{
    plugin->releaseResources();

    if (!plugin->setBusesLayout (layout))
        return false;

    plugin->setRateAndBufferSizeDetails (sampleRate, blockSize);
    plugin->prepareToPlay (sampleRate, blockSize);
    return true;
}

void Plugin::process (juce::AudioBuffer<float>& buffer)
{
    // Cleared every block, so events left in the buffer by the previous call are not passed back
    // in.
    midi.clear();
    plugin->processBlock (buffer, midi);
}

void Plugin::render (juce::AudioBuffer<float>& buffer, int blockSize)
{
    for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
    {
        const auto n = std::min (blockSize, buffer.getNumSamples() - start);
        // A view over the caller's channels, not a copy, so output lands in `buffer`. For example,
        // 1000 samples in 512-sample blocks are processed as 512 and then 488.
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, n);
        process (block);
    }
}

juce::MemoryBlock Plugin::getState()
{
    juce::MemoryBlock state;
    plugin->getStateInformation (state);
    return state;
}

void Plugin::setState (const juce::MemoryBlock& state)
{
    plugin->setStateInformation (state.getData(), (int)state.getSize());
}

juce::MemoryBlock Plugin::getPluginChunk()
{
    return pluginChunkInHostState (getState());
}

// Asks the VST3 component for its state directly, bypassing JUCE's host XML. If the instance is
// not a VST3 client or its `getState` fails, the state stays empty and an empty chunk is returned.
juce::MemoryBlock Plugin::getProcessorChunk()
{
    struct ComponentState final : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override
        {
            Steinberg::MemoryStream stream;
            if (auto* component = client.getIComponentPtr();
                component != nullptr && component->getState (&stream) == Steinberg::kResultOk)
                state.append (stream.getData(), (size_t)stream.getSize());
        }

        juce::MemoryBlock state;
    } visitor;

    plugin->getExtensions (visitor);
    return pluginChunkInComponentState (visitor.state);
}

void Plugin::setPluginChunk (const juce::MemoryBlock& chunk)
{
    setState (hostStateForPluginChunk (chunk));
}

bool readAudioFile (const juce::File& file, juce::AudioBuffer<float>& buffer, double& sampleRate, juce::String& error)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();

    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr)
    {
        error = "cannot read audio from " + file.getFullPathName();
        return false;
    }

    buffer.setSize ((int)reader->numChannels, (int)reader->lengthInSamples);
    // Reads every sample from the start into channel 0 onward.
    reader->read (&buffer, 0, (int)reader->lengthInSamples, 0, true, true);
    sampleRate = reader->sampleRate;
    return true;
}

bool writeWavFile (const juce::File& file, const juce::AudioBuffer<float>& buffer, double sampleRate)
{
    // The file is deleted first because JUCE's output stream would otherwise append to an existing
    // file.
    file.deleteFile();
    auto stream = file.createOutputStream();
    if (stream == nullptr)
        return false;

    // 32-bit WAV is written as IEEE float, so rendered audio keeps every bit of the plug-in's output.
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), sampleRate, (unsigned int)buffer.getNumChannels(), 32, {}, 0));
    if (writer != nullptr)
        stream.release();

    return writer != nullptr && writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
}
} // namespace TestHost
