#include "engine/stages/TrafoStage.h"

#include "engine/stages/FilterDesignLimit.h"

void TrafoStage::prepare (const StageSpec& stageSpec)
{
    const auto newSampleRate = stageSpec.sampleRate;
    const auto maxBlockSize = stageSpec.maximumBlockSize;
    sampleRate = (float)std::max (newSampleRate, 1.0);

    const auto shelf = juce::dsp::IIR::Coefficients<float>::makeLowShelf (
        newSampleRate, (float)limitDesignFrequency (75.0, newSampleRate), 1.0f, (float)std::pow (10.0, 0.075));

    for (auto& filter : trafoShelf)
    {
        filter.coefficients = shelf;
        filter.reset();
    }

    // The rates are targets, not forced: a fresh oscillator glides from its initial rate over
    // its 50 ms frequency ramp.
    const juce::dsp::ProcessSpec spec{newSampleRate, (juce::uint32)std::max (maxBlockSize, 1), 1};
    const std::pair<juce::dsp::Oscillator<float>*, float> lfos[]{{&trafoLfoA, 0.25f}, {&trafoLfoB, 0.15f}};

    for (auto [lfo, rate] : lfos)
    {
        lfo->prepare (spec);
        lfo->reset();
        lfo->setFrequency (rate);
        lfo->initialise ([] (float x) { return std::sin (x); });
    }
}

void TrafoStage::reset()
{
    trafoLfoA.reset();
    trafoLfoB.reset();

    for (auto& filter : trafoShelf)
        filter.reset();
}
