#pragma once

#include "engine/TransferCurves.h"
#include "engine/stages/BiquadLanes.h"
#include "engine/stages/BlockFilter.h"
#include "engine/stages/StageChunk.h"
#include "engine/stages/StageSetup.h"

#include <juce_dsp/juce_dsp.h>

// FX: replaces the signal with a band-limited version of itself, 350 Hz to 3 kHz in the Modern
// voice and a narrower, slightly saturated 500 Hz to 2.2 kHz band in the Vintage voice.
struct FxStage
{
    // Designs both channels' filters, whatever the bus, so a channel never runs on a stale design.
    void prepare (const StageSetup& spec);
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

        const auto stereo = chunk.numChannels > 1;
        const auto rightHigh = highPasses.rightLanes();
        const auto rightLow = lowPasses.rightLanes();
        auto* left = chunk.channels[0];
        auto* other = chunk.channels[stereo ? 1 : 0];

        // Lanes: band A left and right, band B left and right.
        for (int start = 0; start < chunk.count; start += BlockFilter::scratchLength)
        {
            const auto end = std::min (chunk.count, start + BlockFilter::scratchLength);
            BiquadLanes::Block<> high (highPasses), low (lowPasses);

            for (int i = start; i < end; ++i)
            {
                const auto in = BiquadLanes::gather (left[i], other[i], left[i], other[i]);
                const auto band = BiquadLanes::scatter (low.step (high.step (in)));
                left[i] = blend (left[i], band.value[0], band.value[2], fx[i], chunk, i);

                if (stereo)
                    other[i] = blend (other[i], band.value[1], band.value[3], fx[i], chunk, i);
            }
        }

        if (!stereo)
        {
            highPasses.restore (rightHigh);
            lowPasses.restore (rightLow);
        }
    }

    // Lanes 0 and 1: the Modern band of each channel; 2 and 3: the Vintage band.
    BiquadLanes highPasses, lowPasses;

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

                const auto a = lowPasses.processSample (c, highPasses.processSample (c, x[i]));
                const auto b = lowPasses.processSample (2 + c, highPasses.processSample (2 + c, x[i]));
                x[i] = blend (x[i], a, b, fx[i], chunk, i);
            }
        }
    }
};
