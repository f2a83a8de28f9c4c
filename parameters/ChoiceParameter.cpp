/*
 * Turns typed text into a choice index by an ASCII case-blind match of the trimmed text, and a
 * text that names no choice into NaN.
 */
#include "parameters/ChoiceParameter.h"

#include "parameters/AsciiCase.h"

#include <limits>

int ChoiceParameter::indexFromText (const juce::StringArray& choices, const juce::String& text)
{
    const auto trimmed = text.trim();
    for (int i = 0; i < choices.size(); ++i)
        if (AsciiCase::equalIgnoringCase (trimmed, choices[i]))
            return i;

    return -1;
}

float ChoiceParameter::getValueForText (const juce::String& text) const
{
    const auto index = indexFromText (choices, text);
    if (index < 0)
        return std::numeric_limits<float>::quiet_NaN();

    // convertTo0to1 spreads the indices over 0..1; for example, index 2 of three choices gives 1.
    return convertTo0to1 ((float)index);
}
