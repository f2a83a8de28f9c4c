#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// Reads a number a user typed into a value entry. The same text means the same number whatever
// the process locale is (hosts and JUCE may leave it at the user's, with ',' for the decimal
// point), because the value texts are always written with '.'.
//
// Accepted as the C library's strtod accepts it: an optional sign, decimal digits with an
// optional '.' and exponent, or a hexadecimal number after "0x"; surrounding white space is
// ignored. A decimal comma is read as the point ("-6,5" is -6.5, in every locale) unless the
// text also holds a point. Anything else after the number, an out-of-range number, infinity and
// NaN give nothing.
std::optional<double> parseTypedNumber (const juce::String& text);
