#pragma once

#include "engine/stages/StageChunk.h"

#include <juce_core/juce_core.h>

#include <vector>

// A chunk of test audio for driving one stage directly: up to two channels, a mode ramp and as
// many constant or gliding control ramps as a test needs.
struct StageTestChunk
{
    StageTestChunk (int numChannels, int length, float modeValue)
        : channels ((size_t)numChannels, std::vector<float> ((size_t)length))
        , mode ((size_t)length, modeValue)
    {
    }

    // Deterministic noise, a different sequence per channel, peaking at amplitude.
    void fillNoise (float amplitude, int seed = 1)
    {
        juce::Random random (seed);
        for (auto& channel : channels)
            for (auto& sample : channel)
                sample = amplitude * (2.0f * random.nextFloat() - 1.0f);
    }

    void fillSine (int channel, float amplitude, double frequency, double sampleRate)
    {
        auto& samples = channels[(size_t)channel];
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] =
                amplitude * (float)std::sin (juce::MathConstants<double>::twoPi * frequency * (double)i / sampleRate);
    }

    StageChunk view()
    {
        pointers.clear();
        for (auto& channel : channels)
            pointers.push_back (channel.data());

        StageChunk chunk;
        chunk.channels = pointers.data();
        chunk.numChannels = (int)channels.size();
        chunk.count = (int)mode.size();
        chunk.mode = mode.data();
        return chunk;
    }

    std::vector<float> ramp (float value) const { return std::vector<float> (mode.size(), value); }

    std::vector<std::vector<float>> channels;
    std::vector<float> mode;
    std::vector<float*> pointers;
};
