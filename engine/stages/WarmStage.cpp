/*
 * Designs the Warm stage's three lane sets from the sample rate and clears their filter state;
 * prepare must run before process steps them.
 */
#include "engine/stages/WarmStage.h"

#include "engine/stages/FilterDesignLimit.h"

void WarmStage::prepare (const StageSetup& spec)
{
    const auto sampleRate = spec.sampleRate;
    // Each design frequency goes through limitDesignFrequency with the rate first; the shelf's
    // linear gain 10^0.3 is about 2 (+6 dB), the bell's 10^0.075 about 1.19 (+1.5 dB).
    const auto shelf = juce::IIRCoefficients::makeLowShelf (sampleRate, limitDesignFrequency (130.0, sampleRate), 1.0,
                                                            (float)std::pow (10.0, 0.3));
    const auto bell = juce::IIRCoefficients::makePeakFilter (sampleRate, limitDesignFrequency (1000.0, sampleRate), 0.3,
                                                             (float)std::pow (10.0, 0.075));
    const auto lowPass =
        juce::IIRCoefficients::makeLowPass (sampleRate, limitDesignFrequency (8000.0, sampleRate), 0.707);
    const auto highPass =
        juce::IIRCoefficients::makeHighPass (sampleRate, limitDesignFrequency (45.0, sampleRate), 2.0);

    // The first design takes lanes 0 and 1 and the second lanes 2 and 3, matching the lane map in
    // the header; the bell and low-pass give both halves one design.
    shelvesAndHighPasses.setDesigns (shelf.coefficients, highPass.coefficients);
    bells.setDesigns (bell.coefficients, bell.coefficients);
    lowPasses.setDesigns (lowPass.coefficients, lowPass.coefficients);
}

void WarmStage::reset()
{
    shelvesAndHighPasses.reset();
    bells.reset();
    lowPasses.reset();
}
