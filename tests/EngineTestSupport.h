/*
 * Helpers for driving the processor in-process in tests. They set parameters in real units, build
 * a processor with a mono or stereo layout that is already prepared, make sine and seeded noise
 * buffers, process a buffer in host-sized blocks and compare buffers. Each helper is independent;
 * only makePrepared follows the host's order of layout, then rate and block size, then
 * preparation.
 */
#pragma once

#include "engine/QuarnAudioProcessor.h"

#include <memory>

// Small helpers for driving the processor in-process: parameters by id, prepared layouts,
// test signals and processing in host-sized blocks.
namespace EngineTest
{
    // Takes the value in the parameter's real units, converts it to 0..1 and notifies the host, so
    // the processor's parameter listeners run.
    inline void setParameter (QuarnAudioProcessor& processor, const char* id, float value)
    {
        auto* parameter = processor.valueTreeState.getParameter (id);
        jassert (parameter != nullptr);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    // One channel gives mono, and any other count gives stereo. The layout is set before
    // preparation so the processor prepares for it.
    inline std::unique_ptr<QuarnAudioProcessor> makePrepared (double sampleRate, int blockSize, int numChannels = 2)
    {
        auto processor = std::make_unique<QuarnAudioProcessor>();
        const auto set = numChannels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (set);
        layout.outputBuses.add (set);
        processor->setBusesLayout (layout);
        processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor->prepareToPlay (sampleRate, blockSize);
        return processor;
    }

    // Each channel's phase is offset by its index in radians, so stereo channels differ. Example:
    // channel 1 starts at sin(1).
    inline juce::AudioBuffer<float> sine (int numChannels, int numSamples, double sampleRate, float amplitude,
                                          double frequency = 1000.0)
    {
        juce::AudioBuffer<float> buffer (numChannels, numSamples);

        for (int c = 0; c < numChannels; ++c)
            for (int i = 0; i < numSamples; ++i)
                buffer.setSample (c, i, amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * i / sampleRate + c));

        return buffer;
    }

    // Uniform in [-amplitude, amplitude); one generator runs through the channels in turn, so the
    // same seed gives the same buffer.
    inline juce::AudioBuffer<float> noise (int numChannels, int numSamples, float amplitude, juce::int64 seed = 1)
    {
        juce::Random random (seed);
        juce::AudioBuffer<float> buffer (numChannels, numSamples);

        for (int c = 0; c < numChannels; ++c)
            for (int i = 0; i < numSamples; ++i)
                buffer.setSample (c, i, amplitude * (2.0f * random.nextFloat() - 1.0f));

        return buffer;
    }

    // Processes the whole buffer in place, cut into host blocks of blockSize samples.
    inline void processInBlocks (QuarnAudioProcessor& processor, juce::AudioBuffer<float>& audio, int blockSize)
    {
        juce::MidiBuffer midi;

        // The last block takes what is left. Example: 1000 samples in blocks of 512 gives 512,
        // then 488.
        for (int start = 0; start < audio.getNumSamples(); start += blockSize)
        {
            const auto count = std::min (blockSize, audio.getNumSamples() - start);
            // This block refers to the audio's own memory from start onward, so processing it
            // writes straight into audio.
            juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), audio.getNumChannels(), start, count);
            processor.processBlock (block, midi);
        }
    }

    // Walks a's length and compares channelA of a with channelB of b, so b needs at least as many
    // samples.
    inline float maxAbsDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int channelA, int channelB)
    {
        float difference = 0.0f;

        for (int i = 0; i < a.getNumSamples(); ++i)
            difference = std::max (difference, std::abs (a.getSample (channelA, i) - b.getSample (channelB, i)));

        return difference;
    }

    inline bool allFinite (const juce::AudioBuffer<float>& buffer)
    {
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                if (! std::isfinite (buffer.getSample (c, i)))
                    return false;

        return true;
    }
}
