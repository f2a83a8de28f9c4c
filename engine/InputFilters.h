#pragma once

#include "engine/NoInline.h"
#include "engine/stages/StageChunk.h"
#include "engine/stages/StageSetup.h"
#include "engine/stages/TptFilter.h"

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
        processThen<numChannels> (chunk, inputGain, filtersOn, in, [] (float*, int) noexcept {});
    }

    // The same, with the rest of a chain run on each sample before the next one (next (x, i),
    // x holding one sample per channel), so the stages' recursions overlap instead of following
    // one another.
    template <int numChannels, typename Next>
    void processThen (const StageChunk& chunk, const float* inputGain, bool filtersOn, const Inputs& in,
                      Next&& next) noexcept
    {
        auto* const* channels = chunk.channels;

        if (!filtersOn || in.cutoffsMoving)
        {
            for (int i = 0; i < chunk.count; ++i)
            {
                if (filtersOn)
                    setInputFilterCutoffs (in.hpfCutoff[i], in.lpfCutoff[i], numChannels);

                float x[2];
                for (int c = 0; c < numChannels; ++c)
                {
                    x[c] = channels[c][i] * inputGain[i];
                    if (filtersOn)
                        x[c] = filter (inputHighPass, inputLowPass, c, x[c], in.hpfOn[i], in.lpfOn[i]);
                }

                next (x, i);

                for (int c = 0; c < numChannels; ++c)
                    channels[c][i] = x[c];
            }
            return;
        }

        // Copies, so that the loop keeps coefficients and state in registers.
        auto highPass = inputHighPass, lowPass = inputLowPass;

        for (int i = 0; i < chunk.count; ++i)
        {
            float x[2];
            for (int c = 0; c < numChannels; ++c)
                x[c] = filter (highPass, lowPass, c, channels[c][i] * inputGain[i], in.hpfOn[i], in.lpfOn[i]);

            next (x, i);

            for (int c = 0; c < numChannels; ++c)
                channels[c][i] = x[c];
        }

        inputHighPass = highPass;
        inputLowPass = lowPass;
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
                inputLowPass.processSample<TptFilter::Output::lowPass> (
                    c, inputHighPass.processSample<TptFilter::Output::highPass> (c, input[c][i] * gain[i]));
        }
    }

    // Cutoffs are limited to 0.49 of the sample rate, and at least 10 Hz where that fits.
    float clampHpfCutoff (float cutoff) const;
    float clampLpfCutoff (float cutoff) const;

    // Both channels share one cutoff per filter.
    void setInputFilterCutoffs (float hpfCutoff, float lpfCutoff, int numChannels);

    TptFilter inputHighPass, inputLowPass;
    float sampleRate = 44100.0f;

private:
    static float filter (TptFilter& highPass, TptFilter& lowPass, int channel, float x, float hpfOn,
                         float lpfOn) noexcept
    {
        x += hpfOn * (highPass.processSample<TptFilter::Output::highPass> (channel, x) - x);
        return x + lpfOn * (lowPass.processSample<TptFilter::Output::lowPass> (channel, x) - x);
    }

    float clampCutoff (float cutoff) const;
};
