#include "engine/InputFilters.h"

void InputFilterStage::prepare (const StageSpec& stageSpec)
{
    sampleRate = std::max ((float)stageSpec.sampleRate, 1.0f);
    inputHighPass.prepare (stageSpec.sampleRate);
    inputLowPass.prepare (stageSpec.sampleRate);

    configureInputFilters (2);
}

void InputFilterStage::reset()
{
    inputHighPass.reset();
    inputLowPass.reset();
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

    // One design serves both channels.
    juce::ignoreUnused (numChannels);
    inputHighPass.setCutoffFrequency (hpfCutoff);
    inputLowPass.setCutoffFrequency (lpfCutoff);
}

void InputFilterStage::configureInputFilters (int numChannels)
{
    const auto resonance = (float)(1.0 / juce::MathConstants<double>::sqrt2);
    juce::ignoreUnused (numChannels);
    inputHighPass.setHighPass (true);
    inputHighPass.setResonance (resonance);
    inputLowPass.setHighPass (false);
    inputLowPass.setResonance (resonance);
}
