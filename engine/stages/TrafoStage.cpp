#include "engine/stages/TrafoStage.h"

#include "engine/stages/FilterDesignLimit.h"

void TrafoStage::prepare (const StageSetup& stageSpec)
{
    const auto newSampleRate = stageSpec.sampleRate;
    sampleRate = (float)std::max (newSampleRate, 1.0);

    const auto shelf = juce::dsp::IIR::Coefficients<float>::makeLowShelf (
        newSampleRate, (float)limitDesignFrequency (75.0, newSampleRate), 1.0f, (float)std::pow (10.0, 0.075));

    shelves.setDesigns (*shelf, *shelf);

    // The rates are targets, not forced: a fresh oscillator glides from its initial rate over
    // its 50 ms frequency ramp.
    const std::pair<SineLfo*, float> lfos[]{{&trafoLfoA, 0.25f}, {&trafoLfoB, 0.15f}};

    for (auto [lfo, rate] : lfos)
    {
        lfo->prepare (newSampleRate);
        lfo->setFrequency (rate);
    }
}

void TrafoStage::reset()
{
    trafoLfoA.reset();
    trafoLfoB.reset();

    shelves.reset();
}

void TrafoStage::process (const StageChunk& chunk, const float* trafo) noexcept
{
    const auto stereo = chunk.numChannels > 1;
    const auto right = shelves.rightLanes();
    auto* left = chunk.channels[0];
    auto* other = chunk.channels[stereo ? 1 : 0];

    for (int start = 0; start < chunk.count; start += BlockFilter::scratchLength)
    {
        const auto n = std::min (BlockFilter::scratchLength, chunk.count - start);

        // On the stack rather than in every instance: a few kilobytes for the length of a call.
        BlockFilter::Scratch lfoA, lfoB, shelvedLeft, shelvedRight;

        {
            // The shelf advances on every sample of an active chunk, also during the tail. Its
            // recursion runs beside the LFOs' sines, which hide its latency.
            BiquadLanes::Block<> block (shelves);

            for (int j = 0; j < n; ++j)
            {
                const auto i = start + j;
                lfoA[(size_t)j] = trafoLfoA.processSample();
                lfoB[(size_t)j] = trafoLfoB.processSample();
                const auto shelved =
                    BiquadLanes::scatter (block.step (BiquadLanes::gather (left[i], other[i], 0.0f, 0.0f)));
                shelvedLeft[(size_t)j] = shelved.value[0];
                shelvedRight[(size_t)j] = shelved.value[1];
            }
        }

        const Saturation saturation{trafo + start, chunk.mode + start, lfoA.data(), lfoB.data(), n};
        const auto voicing = voicingOf (chunk, start, n);

        saturation.run (left + start, shelvedLeft.data(), voicing);

        if (stereo)
            saturation.run (other + start, shelvedRight.data(), voicing);
    }

    if (!stereo)
        shelves.restore (right);
}
