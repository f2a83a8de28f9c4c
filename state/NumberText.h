#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// The one way text from outside (host chunks, slot blocks, preset files) becomes a number,
// read the same in every locale and never through the framework's readers, whose exponent and
// integer arithmetic overflow on long digit runs.
namespace NumberText
{
// The number a text starts with: leading blanks, an optional sign, decimal digits with an
// optional fraction and exponent ("6", "-0.5", ".5", "1e3"); whatever follows is ignored.
// Nothing for a text that does not start so ("abc", "inf", "nan", ".e1") and for a number too
// large or too small for a double ("1e4294967297").
std::optional<double> leadingNumber (const juce::String& text);

// The decimal integer a text starts with: leading blanks, an optional sign and decimal digits,
// held at the int range's ends when it lies beyond them; 0 when the text does not start so.
int leadingInteger (const juce::String& text);
} // namespace NumberText
