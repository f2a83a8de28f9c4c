#pragma once

#include "engine/NoInline.h"
#include "engine/stages/StageChunk.h"
#include "engine/stages/StageSetup.h"

#include <juce_dsp/juce_dsp.h>

// The switchable input high-pass and low-pass. Both filters run on every sample whatever their
// on amounts, so a filter that is switched on starts from a running state.
struct InputFilterStage
{
    // The per-sample ramps the filters read for one chunk.
    struct Inputs
    {
        const float* hpfCutoff = nullptr;
        const float* lpfCutoff = nullptr;
        const float* hpfOn = nullptr; // wet amounts
        const float* lpfOn = nullptr;
        bool cutoffsMoving = false; // else the frame set them once for the chunk
    };

    // Prepares both channels; the frame sets the cutoffs.
    void prepare (const StageSetup& spec);
    void reset();

    // The input gain ramp, then the high-pass and low-pass when they run, sample by sample.
    template <int numChannels>
    QUARN_NOINLINE void process (const StageChunk& chunk, const float* inputGain, bool filtersOn,
                                 const Inputs& in) noexcept
    {
        for (int i = 0; i < chunk.count; ++i)
        {
            float x[2];

            for (int c = 0; c < numChannels; ++c)
                x[c] = chunk.channels[c][i] * inputGain[i];

            if (filtersOn)
            {
                if (in.cutoffsMoving)
                    setInputFilterCutoffs (in.hpfCutoff[i], in.lpfCutoff[i], numChannels);

                for (int c = 0; c < numChannels; ++c)
                    x[c] = processSample (c, x[c], in.hpfOn[i], in.lpfOn[i]);
            }

            for (int c = 0; c < numChannels; ++c)
                chunk.channels[c][i] = x[c];
        }
    }

    // Keeps the filters' state running on input (times the gain ramp) without using their output.
    void runWithoutOutput (const float* const* input, int numChannels, int count, const float* gain,
                           const Inputs& in) noexcept
    {
        for (int i = 0; i < count; ++i)
        {
            if (in.cutoffsMoving)
                setInputFilterCutoffs (in.hpfCutoff[i], in.lpfCutoff[i], numChannels);

            for (int c = 0; c < numChannels; ++c)
                advance (c, input[c][i] * gain[i]);
        }
    }

    // Cutoffs are limited to 0.49 of the sample rate, and at least 10 Hz where that fits.
    float clampHpfCutoff (float cutoff) const;
    float clampLpfCutoff (float cutoff) const;

    void setInputFilterCutoffs (float hpfCutoff, float lpfCutoff, int numChannels);
    void configureInputFilters (int numChannels);

    float processSample (int channel, float x, float hpfOn, float lpfOn)
    {
        x += hpfOn * (inputHighPass[channel].processSample (0, x) - x);
        return x + lpfOn * (inputLowPass[channel].processSample (0, x) - x);
    }

    // Keeps the filters' state running without using their output.
    void advance (int channel, float x)
    {
        inputLowPass[channel].processSample (0, inputHighPass[channel].processSample (0, x));
    }

    juce::dsp::StateVariableTPTFilter<float> inputHighPass[2], inputLowPass[2];
    float sampleRate = 44100.0f;

private:
    float clampCutoff (float cutoff) const;
};
