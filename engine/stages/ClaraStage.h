#pragma once

#include "engine/stages/BlockFilter.h"
#include "engine/stages/StageChunk.h"
#include "engine/stages/StageSpec.h"

#include <juce_dsp/juce_dsp.h>

// Clara: a presence bell per channel, 3 kHz in the Modern voice and 2.4 kHz in the Vintage voice.
struct ClaraStage
{
    // Designs both channels' filters, whatever the bus, so a channel never runs on a stale design.
    void prepare (const StageSpec& spec);
    void reset();

    // clara is the stage's switch ramp; both bells advance whenever the stage runs.
    void process (const StageChunk& chunk, const float* clara) noexcept
    {
        if (!rampExceeds (clara, chunk.count, 1.0e-4f))
            return;

        if (!BlockFilter::runsThroughout (clara, chunk.count, 1.0e-4f))
        {
            processPerSample (chunk, clara);
            return;
        }

        for (int c = 0; c < chunk.numChannels; ++c)
        {
            for (int start = 0; start < chunk.count; start += BlockFilter::scratchLength)
            {
                const auto n = std::min (BlockFilter::scratchLength, chunk.count - start);
                auto* x = chunk.channels[c] + start;
                BlockFilter::run (claraBellA[c], x, bellA.data(), n);
                BlockFilter::run (claraBellB[c], x, bellB.data(), n);

                for (int i = 0; i < n; ++i)
                    x[i] = blend (x[i], bellA[(size_t)i], bellB[(size_t)i], clara[start + i], chunk, start + i);
            }
        }
    }

    juce::dsp::IIR::Filter<float> claraBellA[2], claraBellB[2];

private:
    static float blend (float in, float a, float b, float amount, const StageChunk& chunk, int i) noexcept
    {
        if (!chunk.isPureModern (i))
            a += chunk.mode[i] * (b - a);

        return in + amount * (a - in);
    }

    // Fades in or out: only the samples above the guard advance the bells.
    void processPerSample (const StageChunk& chunk, const float* clara) noexcept
    {
        for (int c = 0; c < chunk.numChannels; ++c)
        {
            auto* x = chunk.channels[c];

            for (int i = 0; i < chunk.count; ++i)
                if (clara[i] > 1.0e-4f)
                    x[i] = blend (x[i], claraBellA[c].processSample (x[i]), claraBellB[c].processSample (x[i]),
                                  clara[i], chunk, i);
        }
    }

    BlockFilter::Scratch bellA{}, bellB{};
};
