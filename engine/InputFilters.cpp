/*
 * Prepares both input filters at a resonance of 1/sqrt 2 and sets their cutoffs only after
 * limiting them to the prepared sample rate.
 */
#include "engine/InputFilters.h"

void InputFilterStage::prepare (const StageSetup& stageSpec)
{
    sampleRate = std::max ((float)stageSpec.sampleRate, 1.0f);
    const auto resonance = (float)(1.0 / juce::MathConstants<double>::sqrt2);

    inputHighPass.prepare (stageSpec.sampleRate, resonance);
    inputLowPass.prepare (stageSpec.sampleRate, resonance);
}

void InputFilterStage::reset()
{
    inputHighPass.reset();
    inputLowPass.reset();
}

float InputFilterStage::clampCutoff (float cutoff) const
{
    const auto limit = std::max (0.49f * sampleRate, 1.0f);
    // The lower bound drops to the limit when the limit is under 10 Hz, so the two bounds never
    // cross; at 44100 Hz cutoffs stay within 10 to 21609 Hz.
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

void InputFilterStage::setInputFilterCutoffs (float hpfCutoff, float lpfCutoff, int)
{
    inputHighPass.setCutoffFrequency (clampHpfCutoff (hpfCutoff));
    inputLowPass.setCutoffFrequency (clampLpfCutoff (lpfCutoff));
}
