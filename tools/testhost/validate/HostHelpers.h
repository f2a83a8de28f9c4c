#pragma once

#include "TestSignals.h"
#include "ValidationRun.h"

// Small pieces the hosted checks share: feeding signals through a hosted plug-in and judging
// its output, random parameter values, and a transport that plays.
namespace Validation
{
// Feeds blocks of a signal through the plug-in and fails the current check at the first
// unsound output sample. Owns its scratch buffer, sized once for the largest block.
class BlockRunner
{
public:
    BlockRunner (ValidationRun&, TestHost::Plugin&, int numChannels, double sampleRate, int maxBlockSize);

    // Returns false (after failing the check) when the output held a bad sample.
    bool run (Signal, int blockSize, int numBlocks, float level, float ceiling, const juce::String& context);
    bool runBlock (Signal, int blockSize, float level, float ceiling, const juce::String& context);

    // Peak of the last block's output.
    float lastPeak() const { return peak; }
    void restartSignal() { position = 0; }

private:
    ValidationRun& validation;
    TestHost::Plugin& plugin;
    const int channels;
    const double rate;
    juce::AudioBuffer<float> buffer;
    juce::int64 position = 0;
    float peak = 0.0f;
};

// The ceiling the output must stay under: the limiter's while its mode is not "Off", else none (0).
float ceilingFor (TestHost::Plugin&);

// A random legal normalised value: one of the steps of a discrete parameter.
float randomValueFor (const juce::AudioProcessorParameter&, juce::Random&);
bool isDiscrete (const juce::AudioProcessorParameter&);

// The id a hosted parameter is known by (our own ids where the host maps them back).
juce::String idOf (const juce::AudioProcessorParameter&);

// A transport that is always rolling: the wrapper then takes parameter changes from the
// process call only, as during playback in a DAW.
struct PlayingTransport final : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override;
};
} // namespace Validation
