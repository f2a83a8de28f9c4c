#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Turns a parameter tree that came from outside (a preset file, a slot block, the older host
// chunk) into a tree the live parameters can take. Only what the plug-in knows is kept, so
// whatever it later saves from the live tree it can read back, and a tree with many thousands of
// unknown items costs no more than one pass over them.
namespace ParameterTreeReader
{
// A tree of the live tree's type holding the first PARAM child of each known parameter, with
// its id and value only; nothing else of the source is kept. A value is the number its text
// starts with (NumberText), limited to the parameter's range and kept as a number, never as the
// text; a value without one, or whose number is too large for a double, becomes the parameter's
// live value.
// An invalid tree when the root's tag is not exactly the live tree's type.
juce::ValueTree read (const juce::XmlElement& xml, juce::AudioProcessorValueTreeState& parameters);

// The framework would set a parameter without a PARAM child of its own to its default; a
// source that does not mention a parameter leaves it as it is.
void keepValuesOfMissingParameters (juce::ValueTree& tree, juce::AudioProcessorValueTreeState& parameters);

// The value the parameter holds now, or its default where a host left it no finite number.
double liveValueOf (juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterId);
} // namespace ParameterTreeReader
