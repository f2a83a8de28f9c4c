/*
 * Links the engine's last-finite readers, one per plain parameter and one per switch row, to the
 * parameter tree's atomics, taken once at construction. rawPointer substitutes a shared zero for
 * any id the tree lacks.
 */
#include "engine/QuarnEngine.h"

QuarnEngine::QuarnEngine (juce::AudioProcessorValueTreeState& parameters)
{
    inGainDbValue.attach (rawPointer (parameters, ParameterIds::inGainDb));
    outGainDbValue.attach (rawPointer (parameters, ParameterIds::outGainDb));
    bypassOnValue.attach (rawPointer (parameters, ParameterIds::bypassOn));
    clampCeilDbValue.attach (rawPointer (parameters, ParameterIds::clampCeilDb));
    releaseMsValue.attach (rawPointer (parameters, ParameterIds::releaseMs));
    inputHpfValue.attach (rawPointer (parameters, ParameterIds::inputHpf));
    inputLpfValue.attach (rawPointer (parameters, ParameterIds::inputLpf));
    safeLimiterModeValue.attach (rawPointer (parameters, ParameterIds::safeLimiterMode));
    clampLinkModeValue.attach (rawPointer (parameters, ParameterIds::clampLinkMode));

    // Each switch takes its id from the row of SwitchParameters::rows at the same index.
    for (size_t i = 0; i < switches.size(); ++i)
        switches[i].value.attach (rawPointer (parameters, SwitchParameters::rows[i].id));
}

// Never null: an unknown id yields a shared value of 0.
std::atomic<float>* QuarnEngine::rawPointer (juce::AudioProcessorValueTreeState& parameters, const char* id)
{
    if (auto* value = parameters.getRawParameterValue (id))
        return value;

    // Shared by every engine and every missing id.
    static std::atomic<float> unknownParameter{0.0f};
    return &unknownParameter;
}
