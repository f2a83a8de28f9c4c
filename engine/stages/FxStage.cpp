/*
 * Designs FX's two bands as a high-pass then low-pass pair each, A from 350 Hz to 3 kHz and B from
 * 500 Hz to 2.2 kHz, and loads them into the lane filters, clearing their state.
 */
#include "engine/stages/FxStage.h"

#include "engine/stages/FilterDesignLimit.h"

void FxStage::prepare (const StageSetup& spec)
{
    const auto sampleRate = spec.sampleRate;
    using Coefficients = juce::dsp::IIR::Coefficients<float>;
    // At 22.05 kHz the cap is 0.49 × 22050 ≈ 10.8 kHz, so no design here moves.
    const auto at = [sampleRate] (double frequency) { return (float)limitDesignFrequency (frequency, sampleRate); };

    const auto highPassA = Coefficients::makeHighPass (sampleRate, at (350.0), 0.707f);
    const auto lowPassA = Coefficients::makeLowPass (sampleRate, at (3000.0), 0.707f);
    const auto highPassB = Coefficients::makeHighPass (sampleRate, at (500.0), 0.707f);
    const auto lowPassB = Coefficients::makeLowPass (sampleRate, at (2200.0), 0.707f);

    highPasses.setDesigns (*highPassA, *highPassB);
    lowPasses.setDesigns (*lowPassA, *lowPassB);
}

void FxStage::reset()
{
    highPasses.reset();
    lowPasses.reset();
}
