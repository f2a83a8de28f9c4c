#pragma once

#include "engine/stages/StageChunk.h"

#include <juce_dsp/juce_dsp.h>

// Clara: a presence bell per channel, 3 kHz in the Modern voice and 2.4 kHz in the Vintage voice.
struct ClaraStage
{
    // Designs both channels' filters, whatever the bus, so a channel never runs on a stale design.
    void prepare (double sampleRate, int numChannels);
    void reset();

    // clara is the stage's switch ramp; both bells advance whenever the stage runs.
    void process (const StageChunk& chunk, const float* clara) noexcept
    {
        if (! rampExceeds (clara, chunk.count, 1.0e-4f))
            return;

        for (int c = 0; c < chunk.numChannels; ++c)
        {
            auto* x = chunk.channels[c];

            for (int i = 0; i < chunk.count; ++i)
            {
                const auto amount = clara[i];
                if (amount <= 1.0e-4f)
                    continue;

                const auto in = x[i];
                auto a = claraBellA[c].processSample (in);
                const auto b = claraBellB[c].processSample (in);

                if (! chunk.isPureModern (i))
                    a += chunk.mode[i] * (b - a);

                x[i] = in + amount * (a - in);
            }
        }
    }

    juce::dsp::IIR::Filter<float> claraBellA[2], claraBellB[2];
};
