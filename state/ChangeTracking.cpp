// Baselines, dirty masks, the suppression window and the change notification of the
// processor: which tracked controls of the active slot differ from what the slot was loaded with.

#include "engine/ParameterIds.h"
#include "engine/QuarnAudioProcessor.h"
#include "state/MillisecondClock.h"

namespace
{
    int clampSlot (int slot) { return juce::jlimit (0, 1, slot); }

    int trackedBitOf (const juce::String& id)
    {
        for (size_t i = 0; i < trackedParameterIds.size(); ++i)
            if (id == trackedParameterIds[i])
                return (int) i;

        return -1;
    }

    // Rounds halves away from zero, unlike roundToInt, which rounds them to even.
    double roundHalfAway (double value) { return std::round (value); }
}

void QuarnAudioProcessor::notifyPresetStateChanged()
{
    ++stateChangeCounter;

    auto expected = false;
    if (stateChangePending.compare_exchange_strong (expected, true))
        triggerAsyncUpdate();
}

void QuarnAudioProcessor::handleAsyncUpdate()
{
    // Without listeners the broadcaster's own message finds nobody to call.
    if (stateChangePending.exchange (false))
        sendChangeMessage();
}

void QuarnAudioProcessor::parameterChanged (const juce::String& parameterID, float)
{
    if (isChangeTrackingSuppressed())
        return;

    const auto bit = trackedBitOf (parameterID);
    if (bit < 0)
        return;

    const auto slot = clampSlot (activeSlot.load());
    if (! hasBaseline[slot].load())
        return;

    auto* parameter = valueTreeState.getParameter (parameterID);
    if (parameter == nullptr)
        return;

    const auto equal = valuesDisplayEqual (valueTreeState, parameterID, parameter->getValue(), baseline[slot][bit].load());

    auto mask = dirtyMask[slot].load();
    int updated;
    do
    {
        updated = equal ? (mask & ~(1 << bit)) : (mask | (1 << bit));
    } while (! dirtyMask[slot].compare_exchange_weak (mask, updated));

    if ((mask == 0) != (updated == 0))
        notifyPresetStateChanged();
}

void QuarnAudioProcessor::captureBaseline (int slot)
{
    const juce::ScopedLock sl (stateOperationLock);
    slot = clampSlot (slot);

    for (size_t i = 0; i < trackedParameterIds.size(); ++i)
        if (auto* parameter = valueTreeState.getParameter (trackedParameterIds[i]))
            baseline[slot][i] = parameter->getValue();

    hasBaseline[slot] = true;
    dirtyMask[slot] = 0;
    notifyPresetStateChanged();
}

void QuarnAudioProcessor::recomputeDirtyMask (int slot)
{
    const juce::ScopedLock sl (stateOperationLock);
    slot = clampSlot (slot);

    if (! hasBaseline[slot])
    {
        dirtyMask[slot] = 0;
        return;
    }

    int mask = 0;
    for (size_t i = 0; i < trackedParameterIds.size(); ++i)
        if (auto* parameter = valueTreeState.getParameter (trackedParameterIds[i]))
            if (! valuesDisplayEqual (valueTreeState, trackedParameterIds[i], parameter->getValue(), baseline[slot][i]))
                mask |= 1 << i;

    if (dirtyMask[slot].exchange (mask) != mask)
        notifyPresetStateChanged();
}

bool QuarnAudioProcessor::valuesDisplayEqual (juce::AudioProcessorValueTreeState& tree, const juce::String& id,
                                              float normalisedA, float normalisedB)
{
    if (auto* parameter = tree.getParameter (id))
    {
        const auto& range = parameter->getNormalisableRange();
        return formatValueForCompare (id, range.convertFrom0to1 (normalisedA))
               == formatValueForCompare (id, range.convertFrom0to1 (normalisedB));
    }

    return std::abs (normalisedA - normalisedB) <= 1.0e-6f;
}

juce::String QuarnAudioProcessor::formatValueForCompare (const juce::String& id, float value)
{
    if (id == ParameterIds::inputHpf && roundHalfAway (value) < 10.0)
        return "OFF";

    if (id == ParameterIds::inputLpf && roundHalfAway (value) > 20000.0)
        return "OFF";

    for (const auto* wholeNumberId : { ParameterIds::inputHpf, ParameterIds::inputLpf, ParameterIds::warm,
                                       ParameterIds::trafo, ParameterIds::tube, ParameterIds::clara,
                                       ParameterIds::grit, ParameterIds::fx, ParameterIds::mode,
                                       ParameterIds::safeLimiterMode, ParameterIds::clampLinkMode })
        if (id == wholeNumberId)
            return juce::String (juce::roundToInt (value));

    const juce::String text ((double) value, 2);
    return text == "-0.00" ? juce::String ("0.00") : text;
}

void QuarnAudioProcessor::suppressChangeTracking()
{
    suppressChangeTrackingFor (250);
}

void QuarnAudioProcessor::suppressChangeTrackingFor (int milliseconds)
{
    const auto now = MillisecondClock::now();
    const auto span = (juce::uint32) juce::jlimit (0, (int) MillisecondClock::longestWindowMs, milliseconds);
    const auto target = now + span;

    // Only ever raised: an open window that already ends at or after the target stays.
    auto current = suppressUntilMs.load();
    while (! (MillisecondClock::isBefore (now, current) && target - now <= current - now))
        if (suppressUntilMs.compare_exchange_weak (current, target))
            break;
}

bool QuarnAudioProcessor::isChangeTrackingSuppressed() const
{
    return MillisecondClock::isBefore (MillisecondClock::now(), suppressUntilMs.load());
}

void QuarnAudioProcessor::markStateReloaded()
{
    stateReloaded = true;
}
