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
