#include "ui/controls/TypedNumber.h"

#include "parameters/ValueMappings.h"

#include <charconv>
#include <cmath>

std::optional<double> parseTypedNumber (const juce::String& text)
{
    // A decimal comma reads as the point, as a host's own entry reads it; with both signs the
    // text is no number.
    const auto utf8 = ValueMappings::withDecimalPoint (text).toStdString();
    const char* first = utf8.data();
    const char* const last = first + utf8.size();

    // from_chars takes neither a '+' nor the "0x" prefix that strtod allows.
    bool negative = false;
    if (first != last && (*first == '+' || *first == '-'))
        negative = *first++ == '-';

    auto format = std::chars_format::general;
    if (last - first > 2 && first[0] == '0' && (first[1] == 'x' || first[1] == 'X'))
    {
        format = std::chars_format::hex;
        first += 2;
    }

    // A second sign ("+-3", "0x-3") is not a number.
    if (first == last || *first == '+' || *first == '-')
        return std::nullopt;

    double value = 0.0;
    const auto [end, error] = std::from_chars (first, last, value, format);

    if (error != std::errc() || end != last || !std::isfinite (value))
        return std::nullopt;

    return negative ? -value : value;
}
