#pragma once

#include "engine/TransferCurves.h"
#include "engine/stages/StageChunk.h"

#include <juce_dsp/juce_dsp.h>

// FX: replaces the signal with a band-limited version of itself, 350 Hz to 3 kHz in the Modern
// voice and a narrower, slightly saturated 500 Hz to 2.2 kHz band in the Vintage voice.
struct FxStage
{
    // Designs both channels' filters, whatever the bus, so a channel never runs on a stale design.
    void prepare (double sampleRate, int numChannels);
    void reset();

    // fx is the stage's switch ramp; both bands advance whenever the stage runs.
    void process (const StageChunk& chunk, const float* fx) noexcept
    {
        if (! rampExceeds (fx, chunk.count, 1.0e-4f))
            return;

        for (int c = 0; c < chunk.numChannels; ++c)
        {
            auto* x = chunk.channels[c];

            for (int i = 0; i < chunk.count; ++i)
            {
                const auto f = fx[i];
                if (f <= 1.0e-4f)
                    continue;

                const auto in = x[i];
                auto a = fxLowPassA[c].processSample (fxHighPassA[c].processSample (in));
                const auto b = fxLowPassB[c].processSample (fxHighPassB[c].processSample (in));

                if (! chunk.isPureModern (i))
                    a += chunk.mode[i] * (b + (TransferCurves::rationalTanh (1.8f * b) / 1.8f - b) * 0.35f - a);

                x[i] = in + f * (a - in);
            }
        }
    }

    juce::dsp::IIR::Filter<float> fxHighPassA[2], fxLowPassA[2], fxHighPassB[2], fxLowPassB[2];
};
