#include "engine/QuarnEngine.h"

QuarnEngine::QuarnEngine (juce::AudioProcessorValueTreeState& parameters)
{
    inGainDbRaw = rawPointer (parameters, ParameterIds::inGainDb);
    outGainDbRaw = rawPointer (parameters, ParameterIds::outGainDb);
    bypassOnRaw = rawPointer (parameters, ParameterIds::bypassOn);
    clampCeilDbRaw = rawPointer (parameters, ParameterIds::clampCeilDb);
    releaseMsRaw = rawPointer (parameters, ParameterIds::releaseMs);
    inputHpfRaw = rawPointer (parameters, ParameterIds::inputHpf);
    inputLpfRaw = rawPointer (parameters, ParameterIds::inputLpf);
    safeLimiterModeRaw = rawPointer (parameters, ParameterIds::safeLimiterMode);
    clampLinkModeRaw = rawPointer (parameters, ParameterIds::clampLinkMode);

    for (size_t i = 0; i < switches.size(); ++i)
        switches[i].raw = rawPointer (parameters, SwitchParameters::rows[i].id);
}

// Never null: an unknown id yields a shared value of 0.
std::atomic<float>* QuarnEngine::rawPointer (juce::AudioProcessorValueTreeState& parameters, const char* id)
{
    if (auto* value = parameters.getRawParameterValue (id))
        return value;

    static std::atomic<float> unknownParameter{0.0f};
    return &unknownParameter;
}
