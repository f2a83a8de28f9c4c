// Baselines, dirty masks, the suppression window and the change notification: which tracked
// controls of the active slot differ from what the slot was loaded with.

#include "state/ComparisonSlots.h"
#include "state/MillisecondClock.h"

#include <cstdio>
#include <cstring>

namespace
{
// Any index out of range becomes a valid one: -3 gives 0 and 7 gives 1.
int clampSlot (int slot)
{
    return juce::jlimit (0, 1, slot);
}

// The position in trackedParameterIds is the bit used in the dirty mask. -1 marks an id that is
// not tracked.
int trackedBitOf (const juce::String& id) noexcept
{
    for (size_t i = 0; i < trackedParameterIds.size(); ++i)
        if (id == trackedParameterIds[i])
            return (int)i;

    return -1;
}

// Rounds halves away from zero, unlike roundToInt, which rounds them to even.
double roundHalfAway (double value)
{
    // std::round takes 9.5 to 10, so an HPF of 9.5 shows a number and not "off".
    return std::round (value);
}

bool showsWholeNumbers (const char* id) noexcept
{
    for (const auto* wholeNumberId :
         {ParameterIds::inputHpf, ParameterIds::inputLpf, ParameterIds::warm, ParameterIds::trafo, ParameterIds::tube,
          ParameterIds::clara, ParameterIds::grit, ParameterIds::fx, ParameterIds::mode, ParameterIds::safeLimiterMode,
          ParameterIds::clampLinkMode})
        if (std::strcmp (id, wholeNumberId) == 0)
            return true;

    return false;
}

// A value's display text, as a number kept in a fixed buffer: the listener may run on the
// audio thread, where building strings would allocate.
struct DisplayValue
{
    enum class Kind
    {
        off,
        whole,
        decimals
    };

    Kind kind = Kind::decimals;
    int whole = 0;
    char text[48]{};

    // Two "off" values are equal whatever their numbers, so every HPF that rounds below 10 matches
    // every other one.
    bool operator== (const DisplayValue& other) const noexcept
    {
        if (kind != other.kind)
            return false;

        if (kind == Kind::whole)
            return whole == other.whole;

        return kind == Kind::off || std::strcmp (text, other.text) == 0;
    }
};

DisplayValue displayValueOf (const char* id, float value) noexcept
{
    DisplayValue shown;

    // For example, an HPF of 9.4 rounds to 9 and shows as off, and an LPF of 20000.6 rounds to
    // 20001 and shows as off.
    if ((std::strcmp (id, ParameterIds::inputHpf) == 0 && roundHalfAway (value) < 10.0) ||
        (std::strcmp (id, ParameterIds::inputLpf) == 0 && roundHalfAway (value) > 20000.0))
    {
        shown.kind = DisplayValue::Kind::off;
        return shown;
    }

    if (showsWholeNumbers (id))
    {
        shown.kind = DisplayValue::Kind::whole;
        shown.whole = juce::roundToInt (value);
        return shown;
    }

    // Two decimals as the framework's String (double, 2) writes them; "-0.00" shows as "0.00".
    std::snprintf (shown.text, sizeof (shown.text), "%.2f", (double)value);
    // %.2f writes -0.004 as "-0.00"; normalising it makes that value match 0.001, which writes
    // "0.00".
    if (std::strcmp (shown.text, "-0.00") == 0)
        std::snprintf (shown.text, sizeof (shown.text), "0.00");

    return shown;
}
} // namespace

// A callback that was never set is skipped.
void ComparisonSlots::notifyStateChanged() const
{
    if (callbacks.stateChanged)
        callbacks.stateChanged();
}

void ComparisonSlots::markStateReloaded() const
{
    if (callbacks.stateReloaded)
        callbacks.stateReloaded();
}

void ComparisonSlots::parameterChanged (const juce::String& parameterID) noexcept
{
    // Changes made inside a suppression window, such as those from a load or a slot switch, leave
    // the mask untouched.
    if (isChangeTrackingSuppressed())
        return;

    const auto bit = trackedBitOf (parameterID);
    if (bit < 0 || tracked[(size_t)bit] == nullptr)
        return;

    const auto slot = clampSlot (activeSlot.load());
    if (!hasBaseline[slot].load())
        return;

    // A control counts as changed only when its display text differs from the baseline, not when
    // its raw value does.
    const auto equal =
        valuesDisplayEqual (*tracked[(size_t)bit], bit, tracked[(size_t)bit]->getValue(), baseline[slot][bit].load());

    auto mask = dirtyMask[slot].load();
    int updated;
    // The compare-exchange loop changes only this control's bit, so two threads updating different
    // bits at once never lose each other's change.
    do
    {
        updated = equal ? (mask & ~(1 << bit)) : (mask | (1 << bit));
    } while (!dirtyMask[slot].compare_exchange_weak (mask, updated));

    // The notification fires only when the slot turns from clean to dirty or back. 0 to 0b100
    // notifies; 0b100 to 0b110 does not.
    if ((mask == 0) != (updated == 0))
        notifyStateChanged();
}

// Stores the live normalised values as the slot's baseline, clears its mask and always notifies.
void ComparisonSlots::captureBaseline (int slot)
{
    const juce::ScopedLock sl (stateOperationLock);
    slot = clampSlot (slot);

    for (size_t i = 0; i < tracked.size(); ++i)
        if (auto* parameter = tracked[i])
            baseline[slot][i] = parameter->getValue();

    hasBaseline[slot] = true;
    dirtyMask[slot] = 0;
    notifyStateChanged();
}

void ComparisonSlots::recomputeDirtyMask (int slot)
{
    const juce::ScopedLock sl (stateOperationLock);
    slot = clampSlot (slot);

    if (!hasBaseline[slot])
    {
        dirtyMask[slot] = 0;
        return;
    }

    int mask = 0;
    for (size_t i = 0; i < tracked.size(); ++i)
        if (auto* parameter = tracked[i])
            if (!valuesDisplayEqual (*parameter, (int)i, parameter->getValue(), baseline[slot][i]))
                mask |= 1 << i;

    // Notifies only when the recomputed mask differs from the old one.
    if (dirtyMask[slot].exchange (mask) != mask)
        notifyStateChanged();
}

bool ComparisonSlots::valuesDisplayEqual (const juce::RangedAudioParameter& parameter, int trackedIndex,
                                          float normalisedA, float normalisedB) noexcept
{
    // An index with no tracked id has no display rule, so the normalised values are compared with
    // a tolerance instead.
    if (trackedIndex < 0 || trackedIndex >= (int)trackedParameterIds.size())
        return std::abs (normalisedA - normalisedB) <= 1.0e-6f;

    const auto& range = parameter.getNormalisableRange();
    return showsSameValue (trackedIndex, range.convertFrom0to1 (normalisedA), range.convertFrom0to1 (normalisedB));
}

bool ComparisonSlots::showsSameValue (int trackedIndex, float valueA, float valueB) noexcept
{
    if (trackedIndex < 0 || trackedIndex >= (int)trackedParameterIds.size())
        return juce::exactlyEqual (valueA, valueB);

    const auto* id = trackedParameterIds[(size_t)trackedIndex];
    return displayValueOf (id, valueA) == displayValueOf (id, valueB);
}

void ComparisonSlots::suppressChangeTracking()
{
    suppressChangeTrackingFor (250);
}

// The window's length is clamped to the range 0 to longestWindowMs. Both ends are measured from
// now in unsigned arithmetic, so wraparound of the counter does no harm. With now at 1000 and a
// window open until 1200, a request for 80 ms (target 1080) keeps 1200, while a request for 250 ms
// replaces it with 1250. A failed exchange reloads current, and the test runs again.
void ComparisonSlots::suppressChangeTrackingFor (int milliseconds)
{
    const auto now = MillisecondClock::now();
    const auto span = (juce::uint32)juce::jlimit (0, (int)MillisecondClock::longestWindowMs, milliseconds);
    const auto target = now + span;

    // Only ever raised: an open window that already ends at or after the target stays.
    auto current = suppressUntilMs.load();
    while (!(MillisecondClock::isBefore (now, current) && target - now <= current - now))
        if (suppressUntilMs.compare_exchange_weak (current, target))
            break;
}

bool ComparisonSlots::isChangeTrackingSuppressed() const
{
    // The window stays open while now is before the stored deadline.
    return MillisecondClock::isBefore (MillisecondClock::now(), suppressUntilMs.load());
}
