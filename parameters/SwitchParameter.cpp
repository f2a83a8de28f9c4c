/*
 * Reads a typed text as a switch state: fixed words first, then a number, with NaN telling the
 * caller the text was refused.
 */
#include "parameters/SwitchParameter.h"

#include "parameters/AsciiCase.h"
#include "parameters/ValueMappings.h"

#include <cmath>
#include <limits>

std::optional<bool> SwitchParameter::fromText (const juce::String& text)
{
    const auto trimmed = text.trim();
    for (const auto* word : {"on", "yes", "true"})
        if (AsciiCase::equalIgnoringCase (trimmed, word))
            return true;

    for (const auto* word : {"off", "no", "false"})
        if (AsciiCase::equalIgnoringCase (trimmed, word))
            return false;

    // The trimmed text goes on to the host-entry number reader, so "1,0" and "2 dB" count as
    // numbers.
    const auto number = ValueMappings::numberFromText (trimmed);
    if (std::isnan (number))
        return std::nullopt;

    // A magnitude of 1 or more means On, so "0.5" and "-0.5" are Off and "-1" is On.
    return std::abs (number) >= 1.0f;
}

float SwitchParameter::getValueForText (const juce::String& text) const
{
    const auto on = fromText (text);
    if (!on.has_value())
        return std::numeric_limits<float>::quiet_NaN();

    return *on ? 1.0f : 0.0f;
}
