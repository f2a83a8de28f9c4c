#include "engine/stages/WarmStage.h"

#include "engine/stages/FilterDesignLimit.h"

void WarmStage::prepare (const StageSetup& spec)
{
    const auto sampleRate = spec.sampleRate;
    const auto shelf = juce::IIRCoefficients::makeLowShelf (sampleRate, limitDesignFrequency (130.0, sampleRate), 1.0,
                                                            (float)std::pow (10.0, 0.3));
    const auto bell = juce::IIRCoefficients::makePeakFilter (sampleRate, limitDesignFrequency (1000.0, sampleRate), 0.3,
                                                             (float)std::pow (10.0, 0.075));
    const auto lowPass =
        juce::IIRCoefficients::makeLowPass (sampleRate, limitDesignFrequency (8000.0, sampleRate), 0.707);

    for (int c = 0; c < 2; ++c)
    {
        warmShelf[c].setCoefficients (shelf);
        warmBell[c].setCoefficients (bell);
        warmLowPass[c].setCoefficients (lowPass);
        warmShelf[c].reset();
        warmBell[c].reset();
        warmLowPass[c].reset();
    }

    const auto highPass =
        juce::IIRCoefficients::makeHighPass (sampleRate, limitDesignFrequency (45.0, sampleRate), 2.0);

    for (int c = 0; c < 2; ++c)
    {
        warmHighPass[c].setCoefficients (highPass);
        warmHighPass[c].reset();
    }
}

void WarmStage::reset()
{
    for (int c = 0; c < 2; ++c)
    {
        warmShelf[c].reset();
        warmBell[c].reset();
        warmLowPass[c].reset();
        warmHighPass[c].reset();
    }
}
