/*
 * Implements the shared hosting helpers. BlockRunner fills one scratch buffer, hands the plug-in a
 * view of just the requested channels and samples, records the peak and fails the run at the first
 * bad sample. The free functions pick the output ceiling, random legal parameter values and a
 * parameter's display id, and PlayingTransport reports one fixed, rolling position.
 */
#include "HostHelpers.h"

namespace Validation
{
BlockRunner::BlockRunner (ValidationRun& v, TestHost::Plugin& p, int numChannels, double sampleRate, int maxBlockSize)
    : validation (v)
    , plugin (p)
    , channels (numChannels)
    , rate (sampleRate)
    , buffer (numChannels, std::max (1, maxBlockSize))
{
}

bool BlockRunner::run (Signal signal, int blockSize, int numBlocks, float level, float ceiling,
                       const juce::String& context)
{
    // Each run starts the signal from its beginning, while single runBlock calls continue from
    // where the previous block ended.
    position = 0;
    for (int b = 0; b < numBlocks; ++b)
        if (!runBlock (signal, blockSize, level, ceiling, context + ", block " + juce::String (b)))
            return false;
    return true;
}

bool BlockRunner::runBlock (Signal signal, int blockSize, float level, float ceiling, const juce::String& context)
{
    // Fills only the first blockSize samples, starting at the running position, so consecutive
    // blocks form one continuous signal.
    fill (buffer, blockSize, signal, rate, position, validation.random, level);
    position += blockSize;

    // Uses the scratch buffer's channel pointers with exactly channels and blockSize, so the
    // plug-in sees this call's block size, not the buffer's capacity.
    juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), channels, blockSize);
    plugin.process (block);

    // Recorded before the sample check, so lastPeak also holds the peak of a failing block.
    peak = peakOf (block, channels, blockSize);
    if (const auto bad = findBadSample (block, channels, blockSize, ceiling))
    {
        validation.fail (*bad + " (" + nameOf (signal) + ", " + context + ")");
        return false;
    }
    return true;
}

float ceilingFor (TestHost::Plugin& plugin)
{
    if (auto* mode = plugin.findParameter ("safeLimiterMode"))
        if (mode->getCurrentValueAsText() != "Off")
            return limiterCeiling;
    return 0.0f;
}

bool isDiscrete (const juce::AudioProcessorParameter& p)
{
    // Only 2 to 9999 steps count as discrete; a parameter flagged discrete with one step or a huge
    // step count is handled as continuous.
    return p.isDiscrete() && p.getNumSteps() > 1 && p.getNumSteps() < 10000;
}

float randomValueFor (const juce::AudioProcessorParameter& p, juce::Random& random)
{
    if (isDiscrete (p))
        return (float)random.nextInt (p.getNumSteps()) / (float)(p.getNumSteps() - 1);
    return random.nextFloat();
}

juce::String idOf (const juce::AudioProcessorParameter& p)
{
    const auto id = TestHost::parameterIdOf (p);
    // Falls back to the parameter's index as text when no id is known.
    return id.isNotEmpty() ? id : juce::String (p.getParameterIndex());
}

juce::Optional<juce::AudioPlayHead::PositionInfo> PlayingTransport::getPosition() const
{
    // Every query returns the same position: playing, 120 bpm, the default time signature, time
    // zero.
    PositionInfo info;
    info.setIsPlaying (true);
    info.setBpm (120.0);
    info.setTimeSignature (TimeSignature{});
    info.setTimeInSamples (0);
    info.setTimeInSeconds (0.0);
    return info;
}
} // namespace Validation
