#pragma once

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

    // Runs one chunk of an active stage; trafo is the switch ramp. The shelves run first over a
    // sub-block, then each channel's saturation over it.
    void process (const StageChunk& chunk, const float* trafo) noexcept;

    // Lanes 0 and 1: the shelf of each channel (2 and 3 idle).
    BiquadLanes shelves;
    SineLfo trafoLfoA, trafoLfoB;
    int trafoTailSamples = 0;
    float sampleRate = 44100.0f;

private:
    // The saturation of one channel over a sub-block: ramps and LFO values from its start.
    struct Saturation
    {
        const float *trafo, *mode, *a, *b;
        int count;

        void run (float* x, const float* shelved, Voicing voicing) const noexcept
        {
            if (voicing == Voicing::modern)
                loop<Voicing::modern> (x, shelved);
            else if (voicing == Voicing::vintage)
                loop<Voicing::vintage> (x, shelved);
            else
                loop<Voicing::perSample> (x, shelved);
        }

        template <Voicing voicing>
        void loop (float* x, const float* shelved) const noexcept
        {
            for (int j = 0; j < count; ++j)
            {
                const auto in = x[j];
                const auto s = shelved[j];
                const auto f = s * (1.0f + 0.02f * a[j]);
                const auto modernDrive = 1.3f + 0.1f * b[j];
                auto y = f + (std::tanh (modernDrive * f) - f) * 0.4f;

                if constexpr (voicing != Voicing::modern)
                {
                    const auto m = mode[j];
                    const auto vintageDrive = std::max ((1.3f + 0.2f * b[j]) * 1.35f * 1.55f, 1.0e-6f);
                    const auto g = s * (1.0f + 0.04f * a[j]);
                    const auto blended =
                        y + m * (g + (TransferCurves::rationalTanh (g * vintageDrive) / vintageDrive - g) * 0.75f - y);

                    if constexpr (voicing == Voicing::vintage)
                        y = blended;
                    else
                        y = m <= 1.0e-5f ? y : blended;
                }

                // With t at or below 1e-4 the sample passes unchanged.
                const auto t = trafo[j];
                x[j] = t > 1.0e-4f ? in + t * (y - in) : in;
            }
        }
    };
};
