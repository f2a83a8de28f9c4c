#include "engine/InputFilters.h"

void InputFilterStage::prepare (const StageSetup& stageSpec)
{
    sampleRate = std::max ((float)stageSpec.sampleRate, 1.0f);
    const juce::dsp::ProcessSpec spec{stageSpec.sampleRate, 1, 1};

    for (int c = 0; c < 2; ++c)
    {
        inputHighPass[c].prepare (spec);
        inputLowPass[c].prepare (spec);
    }

    configureInputFilters (2);
}

void InputFilterStage::reset()
{
    for (int c = 0; c < 2; ++c)
    {
        inputHighPass[c].reset();
        inputLowPass[c].reset();
    }
}

float InputFilterStage::clampCutoff (float cutoff) const
{
    const auto limit = std::max (0.49f * sampleRate, 1.0f);
    return juce::jlimit (std::min (limit, 10.0f), limit, cutoff);
}

float InputFilterStage::clampHpfCutoff (float cutoff) const
{
    return clampCutoff (cutoff);
}
float InputFilterStage::clampLpfCutoff (float cutoff) const
{
    return clampCutoff (cutoff);
}

void InputFilterStage::setInputFilterCutoffs (float hpfCutoff, float lpfCutoff, int numChannels)
{
    hpfCutoff = clampHpfCutoff (hpfCutoff);
    lpfCutoff = clampLpfCutoff (lpfCutoff);

    for (int c = 0; c < std::max (1, std::min (numChannels, 2)); ++c)
    {
        inputHighPass[c].setCutoffFrequency (hpfCutoff);
        inputLowPass[c].setCutoffFrequency (lpfCutoff);
    }
}

void InputFilterStage::configureInputFilters (int numChannels)
{
    using Type = juce::dsp::StateVariableTPTFilterType;
    const auto resonance = (float)(1.0 / juce::MathConstants<double>::sqrt2);

    for (int c = 0; c < std::max (1, std::min (numChannels, 2)); ++c)
    {
        inputHighPass[c].setType (Type::highpass);
        inputHighPass[c].setResonance (resonance);
        inputLowPass[c].setType (Type::lowpass);
        inputLowPass[c].setResonance (resonance);
    }
}
