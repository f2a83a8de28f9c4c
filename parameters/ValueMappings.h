#pragma once

#include <juce_core/juce_core.h>

// Knob travel of the release time and the two input filters. The filter mappings keep an
// off zone at one end of the travel and bend at a pivot: linear below it, logarithmic above.
namespace ValueMappings
{
float releaseFromNormalised (float x);
float releaseToNormalised (float v);

float hpfFromNormalised (float x);
float hpfToNormalised (float v);
float snapHpfValue (float v);

float lpfFromNormalised (float x);
float lpfToNormalised (float v);
float snapLpfValue (float v);

// The number a host's own value entry was given, its decimal mark found as the editor's entry
// finds it ("-6,5", "1.000,5"); whatever follows the number is ignored ("2,25 dB"). NaN for a
// text that does not start with a number ("abc", "", "inf", "nan"), which the wrapper refuses.
float numberFromText (const juce::String& text);

juce::String hpfValueToText (float v, int maximumLength);
float hpfTextToValue (const juce::String& text);
juce::String lpfValueToText (float v, int maximumLength);
float lpfTextToValue (const juce::String& text);

inline constexpr float hpfOffValue = 0.0f;
inline constexpr float lpfOffValue = 20001.0f;
} // namespace ValueMappings

using ValueMappings::snapHpfValue;
using ValueMappings::snapLpfValue;
