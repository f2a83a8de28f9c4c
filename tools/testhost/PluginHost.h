#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>

// A small VST3 host for tests and the command line: loads a bundle through JUCE's VST3 hosting
// and drives the plug-in only through what a host sees (VST3 parameters, buses, state chunks).
namespace TestHost
{
// Without a window manager some X requests fail; Xlib's default handler would end the process.
void installXErrorGuard();

struct ParameterInfo
{
    juce::String id, name, group, minText, maxText, defaultText;
    float defaultValue = 0.0f;
    int numSteps = 0;
    bool isBypass = false;
};

// Our own string id of a hosted parameter where it is one of ours, else its VST3 number.
juce::String parameterIdOf (const juce::AudioProcessorParameter&);

class Plugin
{
public:
    // Returns null and fills error when the bundle cannot be loaded.
    static std::unique_ptr<Plugin> load (const juce::File& bundle, double sampleRate, int blockSize,
                                         juce::String& error);

    juce::AudioPluginInstance& instance() { return *plugin; }
    const juce::PluginDescription& description() const { return desc; }

    std::vector<ParameterInfo> parameters() const;
    juce::AudioProcessorParameter* findParameter (const juce::String& id) const;

    // Sets a parameter from the text the plug-in itself would show ("-6", "OFF", "Dual Mono").
    bool setParameterFromText (const juce::String& id, const juce::String& text);
    bool setParameterNormalised (const juce::String& id, float value);

    bool supportsLayout (const juce::AudioChannelSet& in, const juce::AudioChannelSet& out) const;

    // Without releaseFirst the plug-in is prepared again while active, as some hosts do.
    bool prepare (int numChannels, double sampleRate, int blockSize, bool releaseFirst = true);
    bool prepare (const juce::AudioProcessor::BusesLayout& layout, double sampleRate, int blockSize);
    void process (juce::AudioBuffer<float>& buffer);

    // Processes a whole buffer in place, in host blocks of blockSize samples.
    void render (juce::AudioBuffer<float>& buffer, int blockSize);

    juce::MemoryBlock getState();
    void setState (const juce::MemoryBlock& state);

    // The plug-in's own chunk inside the host state (its component state without the
    // wrapper's private data), and a host state carrying a chunk of the plug-in's own.
    juce::MemoryBlock getPluginChunk();
    void setPluginChunk (const juce::MemoryBlock& chunk);

    // The plug-in's own chunk read from its component alone, before JUCE's hosting hands the
    // controller the parameter changes it still holds for it (as getState does): what the
    // processor has been given, by blocks or otherwise.
    juce::MemoryBlock getProcessorChunk();

private:
    Plugin (std::unique_ptr<juce::AudioPluginInstance>, juce::PluginDescription);

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    juce::PluginDescription desc;
    juce::MidiBuffer midi;
};

// Audio files for render: reads any format JUCE knows, writes 32-bit float WAV.
bool readAudioFile (const juce::File& file, juce::AudioBuffer<float>& buffer, double& sampleRate, juce::String& error);
bool writeWavFile (const juce::File& file, const juce::AudioBuffer<float>& buffer, double sampleRate);
} // namespace TestHost
