#pragma once

#include "engine/TransferCurves.h"
#include "engine/stages/BlockFilter.h"
#include "engine/stages/StageChunk.h"
#include "engine/stages/StageSpec.h"

#include <juce_dsp/juce_dsp.h>

// FX: replaces the signal with a band-limited version of itself, 350 Hz to 3 kHz in the Modern
// voice and a narrower, slightly saturated 500 Hz to 2.2 kHz band in the Vintage voice.
struct FxStage
{
    // Designs both channels' filters, whatever the bus, so a channel never runs on a stale design.
    void prepare (const StageSpec& spec);
    void reset();

    // fx is the stage's switch ramp; both bands advance whenever the stage runs.
    void process (const StageChunk& chunk, const float* fx) noexcept
    {
        if (!rampExceeds (fx, chunk.count, 1.0e-4f))
            return;

        if (!BlockFilter::runsThroughout (fx, chunk.count, 1.0e-4f))
        {
            processPerSample (chunk, fx);
            return;
        }

        for (int c = 0; c < chunk.numChannels; ++c)
        {
            for (int start = 0; start < chunk.count; start += BlockFilter::scratchLength)
            {
                const auto n = std::min (BlockFilter::scratchLength, chunk.count - start);
                auto* x = chunk.channels[c] + start;
                BlockFilter::run (fxHighPassA[c], x, bandA.data(), n);
                BlockFilter::run (fxLowPassA[c], bandA.data(), bandA.data(), n);
                BlockFilter::run (fxHighPassB[c], x, bandB.data(), n);
                BlockFilter::run (fxLowPassB[c], bandB.data(), bandB.data(), n);

                for (int i = 0; i < n; ++i)
                    x[i] = blend (x[i], bandA[(size_t)i], bandB[(size_t)i], fx[start + i], chunk, start + i);
            }
        }
    }

    juce::dsp::IIR::Filter<float> fxHighPassA[2], fxLowPassA[2], fxHighPassB[2], fxLowPassB[2];

private:
    static float blend (float in, float a, float b, float amount, const StageChunk& chunk, int i) noexcept
    {
        if (!chunk.isPureModern (i))
            a += chunk.mode[i] * (b + (TransferCurves::rationalTanh (1.8f * b) / 1.8f - b) * 0.35f - a);

        return in + amount * (a - in);
    }

    // Fades in or out: only the samples above the guard advance the bands.
    void processPerSample (const StageChunk& chunk, const float* fx) noexcept
    {
        for (int c = 0; c < chunk.numChannels; ++c)
        {
            auto* x = chunk.channels[c];

            for (int i = 0; i < chunk.count; ++i)
            {
                if (fx[i] <= 1.0e-4f)
                    continue;

                const auto a = fxLowPassA[c].processSample (fxHighPassA[c].processSample (x[i]));
                const auto b = fxLowPassB[c].processSample (fxHighPassB[c].processSample (x[i]));
                x[i] = blend (x[i], a, b, fx[i], chunk, i);
            }
        }
    }

    BlockFilter::Scratch bandA{}, bandB{};
};
