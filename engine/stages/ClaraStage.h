#pragma once

#include "engine/stages/BiquadLanes.h"
#include "engine/stages/BlockFilter.h"
#include "engine/stages/StageChunk.h"
#include "engine/stages/StageSetup.h"

#include <juce_dsp/juce_dsp.h>

// Clara: a presence bell per channel, 3 kHz in the Modern voice and 2.4 kHz in the Vintage voice.
struct ClaraStage
{
    // Designs both channels' filters, whatever the bus, so a channel never runs on a stale design.
    void prepare (const StageSetup& spec);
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

        const auto stereo = chunk.numChannels > 1;
        const auto right = bells.rightLanes();
        auto* left = chunk.channels[0];
        auto* other = chunk.channels[stereo ? 1 : 0];

        // Lanes: bell A left and right, bell B left and right.
        for (int start = 0; start < chunk.count; start += BlockFilter::scratchLength)
        {
            const auto end = std::min (chunk.count, start + BlockFilter::scratchLength);
            BiquadLanes::Block<> block (bells);

            for (int i = start; i < end; ++i)
            {
                const auto out =
                    BiquadLanes::scatter (block.step (BiquadLanes::gather (left[i], other[i], left[i], other[i])));
                left[i] = blend (left[i], out.value[0], out.value[2], clara[i], chunk, i);

                if (stereo)
                    other[i] = blend (other[i], out.value[1], out.value[3], clara[i], chunk, i);
            }
        }

        if (!stereo)
            bells.restore (right);
    }

    // Lanes 0 and 1: the Modern bell of each channel; 2 and 3: the Vintage bell.
    BiquadLanes bells;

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
                    x[i] = blend (x[i], bells.processSample (c, x[i]), bells.processSample (2 + c, x[i]), clara[i],
                                  chunk, i);
        }
    }
};
