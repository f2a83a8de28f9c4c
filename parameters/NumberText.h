#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// The one way text from outside (host chunks, slot blocks, preset files, value entries) becomes
// a number, read the same in every locale and never through the framework's readers, whose
// exponent and integer arithmetic overflow on long digit runs.
namespace NumberText
{
// The number a text starts with: leading blanks, an optional sign, decimal digits with an
// optional fraction and exponent ("6", "-0.5", ".5", "1e3"); whatever follows is ignored.
// Nothing for a text that does not start so ("abc", "inf", "nan", ".e1") and for a number too
// large or too small for a double ("1e4294967297").
std::optional<double> leadingNumber (const juce::String& text);

// A number typed into a value entry, the host's or the editor's: the whole text, blanks around it
// aside, is an optional sign and decimal digits with an optional fraction and exponent, or a
// hexadecimal number after "0x". Where both a point and a comma appear, the last one is the
// decimal mark and the other groups thousands ("1,000.5" and "1.000,5" are 1000.5); a lone comma
// is the decimal mark ("-6,5"). Nothing for anything else: letters, "inf", "nan", a number too
// large for a double, two signs.
std::optional<double> typedNumber (const juce::String& text);

// A typed text trimmed and with its decimal mark made a point by the rule above, so that
// leadingNumber reads it as typedNumber would ("1.000,5 dB" becomes "1000.5 dB").
juce::String withDecimalPoint (const juce::String& text);

// The decimal integer a text starts with: leading blanks, an optional sign and decimal digits,
// held at the int range's ends when it lies beyond them; 0 when the text does not start so.
int leadingInteger (const juce::String& text);
} // namespace NumberText
