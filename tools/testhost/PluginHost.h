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
        bool prepare (int numChannels, double sampleRate, int blockSize);
        void process (juce::AudioBuffer<float>& buffer);

        // Processes a whole buffer in place, in host blocks of blockSize samples.
        void render (juce::AudioBuffer<float>& buffer, int blockSize);

        juce::MemoryBlock getState();
        void setState (const juce::MemoryBlock& state);

    private:
        Plugin (std::unique_ptr<juce::AudioPluginInstance>, juce::PluginDescription);

        std::unique_ptr<juce::AudioPluginInstance> plugin;
        juce::PluginDescription desc;
        juce::MidiBuffer midi;
    };

    // Audio files for render: reads any format JUCE knows, writes 32-bit float WAV.
    bool readAudioFile (const juce::File& file, juce::AudioBuffer<float>& buffer, double& sampleRate,
                        juce::String& error);
    bool writeWavFile (const juce::File& file, const juce::AudioBuffer<float>& buffer, double sampleRate);
}
