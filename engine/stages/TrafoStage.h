#pragma once

#include "engine/FastTanh.h"
#include "engine/TransferCurves.h"
#include "engine/stages/BiquadLanes.h"
#include "engine/stages/BlockFilter.h"
#include "engine/stages/SineLfo.h"
#include "engine/stages/StageChunk.h"
#include "engine/stages/StageSetup.h"

#include <juce_dsp/juce_dsp.h>

// Trafo: a 75 Hz low shelf into a saturation whose drive and level two slow LFOs modulate. The
// shelf and the LFOs keep running for a short tail after the stage is switched off, so switching
// it on again starts from a running state.
struct TrafoStage
{
    // Designs both channels' shelves, whatever the bus.
    void prepare (const StageSetup& spec);
    void reset();

    // The LFO rate targets follow the slow random wander (1 + wander times the base rates).
    void setLfoRates (float wanderValue) noexcept
    {
        trafoLfoA.setFrequency ((1.0f + wanderValue) * 0.25f);
        trafoLfoB.setFrequency ((1.0f + wanderValue) * 0.15f);
    }

    // Decides once per chunk whether the stage runs, counting the tail down in whole chunks.
    // trafoSmoothing: the switch smoother still has steps left after the chunk's ramp fill.
    bool beginChunk (const float* trafo, int count, bool trafoSmoothing) noexcept
    {
        if (rampExceeds (trafo, count, 1.0e-4f) || trafoSmoothing)
        {
            trafoTailSamples = std::max (1, juce::roundToInt (0.023f * sampleRate));
            return true;
        }

        if (trafoTailSamples > 0)
        {
            trafoTailSamples = std::max (0, trafoTailSamples - count);
            return trafoTailSamples > 0;
        }

        return false;
    }

    // Runs one chunk of an active stage; trafo is the switch ramp.
    void process (const StageChunk& chunk, const float* trafo) noexcept
    {
        const auto stereo = chunk.numChannels > 1;
        const auto right = shelves.rightLanes();
        auto* left = chunk.channels[0];
        auto* other = chunk.channels[stereo ? 1 : 0];

        for (int start = 0; start < chunk.count; start += BlockFilter::scratchLength)
        {
            const auto n = std::min (BlockFilter::scratchLength, chunk.count - start);
            trafoLfoA.fill (lfoA.data(), n);
            trafoLfoB.fill (lfoB.data(), n);
            BiquadLanes::Block block (shelves);

            for (int j = 0; j < n; ++j)
            {
                const auto i = start + j;

                // The shelf advances on every sample of an active chunk, also during the tail.
                const auto shelved =
                    BiquadLanes::scatter (block.step (BiquadLanes::gather (left[i], other[i], 0.0f, 0.0f)));
                const auto t = trafo[i];

                if (t <= 1.0e-4f)
                    continue;

                const auto a = lfoA[(size_t)j];
                const auto b = lfoB[(size_t)j];
                const auto m = chunk.mode[i];
                const auto vintage = !chunk.isPureModern (i);
                const auto modernDrive = 1.3f + 0.1f * b;
                const auto vintageDrive = std::max ((1.3f + 0.2f * b) * 1.35f * 1.55f, 1.0e-6f);

                for (int c = 0; c < chunk.numChannels; ++c)
                {
                    const auto in = chunk.channels[c][i];
                    const auto s = shelved.value[c];
                    const auto f = s * (1.0f + 0.02f * a);
                    auto y = f + (fastTanh (modernDrive * f) - f) * 0.4f;

                    if (vintage)
                    {
                        const auto g = s * (1.0f + 0.04f * a);
                        y += m * (g + (TransferCurves::rationalTanh (g * vintageDrive) / vintageDrive - g) * 0.75f - y);
                    }

                    chunk.channels[c][i] = in + t * (y - in);
                }
            }
        }

        if (!stereo)
            shelves.restore (right);
    }

    // Lanes 0 and 1: the shelf of each channel (2 and 3 idle).
    BiquadLanes shelves;
    SineLfo trafoLfoA, trafoLfoB;
    int trafoTailSamples = 0;
    float sampleRate = 44100.0f;

private:
    BlockFilter::Scratch lfoA{}, lfoB{};
};
