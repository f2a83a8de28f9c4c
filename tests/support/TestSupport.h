#pragma once

#include "plugin/QuarnAudioProcessor.h"

#include <gtest/gtest.h>

#include <memory>

// The one way the in-process tests drive the plug-in: parameters by id in their real units,
// processors prepared for a layout, factory presets, test signals, processing in host-sized
// blocks, and settled levels in dB.
namespace TestSupport
{
// Tolerances the level checks name.
namespace Tolerance
{
    inline constexpr float floatRounding = 1.0e-6f; // relative: a gain times a level rounded once
    inline constexpr float levelDb = 0.05f;         // a settled level against an analytic one
    inline constexpr float filterDb = 0.1f;         // a filter response at one frequency
} // namespace Tolerance

inline void setParameter (QuarnAudioProcessor& processor, const char* id, float realValue)
{
    auto* parameter = processor.getParameterState().getParameter (id);
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (realValue));
}

inline float parameterValue (QuarnAudioProcessor& processor, const char* id)
{
    return processor.getParameterState().getRawParameterValue (id)->load();
}

// A processor that never touches the preset folder.
inline std::unique_ptr<QuarnAudioProcessor> makeProcessor()
{
    return std::make_unique<QuarnAudioProcessor> (QuarnAudioProcessor::noPresetStore);
}

inline void prepare (QuarnAudioProcessor& processor, double sampleRate, int blockSize, int numChannels = 2)
{
    const auto set = numChannels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    processor.setBusesLayout (layout);
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
}

inline std::unique_ptr<QuarnAudioProcessor> makePrepared (double sampleRate, int blockSize, int numChannels = 2)
{
    auto processor = makeProcessor();
    prepare (*processor, sampleRate, blockSize, numChannels);
    return processor;
}

// Sets every parameter the embedded factory preset stores (resource name as in BinaryData,
// e.g. "Smash_N_Grab_tam").
void applyFactoryPreset (QuarnAudioProcessor& processor, const char* resourceName);

// The resource names of every embedded factory preset.
juce::StringArray factoryPresetResources();

juce::AudioBuffer<float> sine (int numChannels, int numSamples, double sampleRate, float amplitude,
                               double frequency = 1000.0);
juce::AudioBuffer<float> noise (int numChannels, int numSamples, float amplitude, juce::int64 seed = 1);

// Processes the whole buffer in place, cut into host blocks of blockSize samples.
void processInBlocks (QuarnAudioProcessor& processor, juce::AudioBuffer<float>& audio, int blockSize);

// The RMS level in dB of channel's samples from fromSample on, where transients have died
// down; sine levels come out as the sine's peak level minus 3.01 dB.
float settledLevelDb (const juce::AudioBuffer<float>& audio, int channel, int fromSample);

// The level a sine of the given frequency comes out at, relative to the input, once settled.
float responseDb (QuarnAudioProcessor& processor, double sampleRate, double frequency, float amplitude = 0.25f);

// The largest step between neighbouring samples of a channel.
float largestStep (const juce::AudioBuffer<float>& audio, int channel, int fromSample = 1);

float maxAbsDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int channelA,
                        int channelB);
bool allFinite (const juce::AudioBuffer<float>& buffer);
} // namespace TestSupport
