/*
 * Builds Clara's two presence bells for the sample rate and loads them into the lane filter, which
 * also clears its state; reset clears that state alone.
 */
#include "engine/stages/ClaraStage.h"

#include "engine/stages/FilterDesignLimit.h"

void ClaraStage::prepare (const StageSetup& spec)
{
    const auto sampleRate = spec.sampleRate;
    using Coefficients = juce::dsp::IIR::Coefficients<float>;

    // Peak gains are linear, 10^0.15 and 10^0.25 giving 3 dB and 5 dB of boost.
    const auto designA = Coefficients::makePeakFilter (sampleRate, (float)limitDesignFrequency (3000.0, sampleRate),
                                                       0.707f, (float)std::pow (10.0, 0.15));
    const auto designB = Coefficients::makePeakFilter (sampleRate, (float)limitDesignFrequency (2400.0, sampleRate),
                                                       0.9f, (float)std::pow (10.0, 0.25));

    bells.setDesigns (*designA, *designB);
}

void ClaraStage::reset()
{
    bells.reset();
}
