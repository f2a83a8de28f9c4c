/*
 * Reads numbers from text without the locale. typedNumber and leadingNumber strip the sign
 * themselves, refuse a second one and hand the digits to std::from_chars. typedNumber insists the
 * whole text is the number, while leadingNumber stops where the number ends. leadingInteger counts
 * digits itself with a clamp, so no digit run can overflow it. withDecimalPoint settles the
 * decimal mark before either reader sees the text.
 */
#include "parameters/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace NumberText
{
namespace
{
    bool isBlank (char c)
    {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n';
    }

    bool isDigit (const char* p, const char* end)
    {
        return p < end && *p >= '0' && *p <= '9';
    }

    // Past the blanks and the sign; true for a minus.
    bool skipBlanksAndSign (const char*& p, const char* end)
    {
        while (p < end && isBlank (*p))
            ++p;

        // Only one sign is taken, so the digit check that follows refuses "+-3".
        const auto negative = p < end && *p == '-';
        if (p < end && (*p == '-' || *p == '+'))
            ++p;

        return negative;
    }
} // namespace

juce::String withDecimalPoint (const juce::String& text)
{
    const auto trimmed = text.trim();
    const auto lastPoint = trimmed.lastIndexOfChar ('.');
    const auto lastComma = trimmed.lastIndexOfChar (',');

    if (lastComma < 0)
        return trimmed;

    // With no point, a single comma is the decimal mark; several commas ("1,000,000") are left
    // alone and typedNumber then refuses the text.
    if (lastPoint < 0)
        return trimmed.indexOfChar (',') == lastComma ? trimmed.replaceCharacter (',', '.') : trimmed;

    // With both present, the later mark is the decimal one: "1.000,5" loses its point and becomes
    // "1000.5", while "1,000.5" loses its comma.
    return lastPoint > lastComma ? trimmed.removeCharacters (",")
                                 : trimmed.removeCharacters (".").replaceCharacter (',', '.');
}

std::optional<double> typedNumber (const juce::String& text)
{
    const auto utf8 = withDecimalPoint (text).toStdString();
    const char* first = utf8.data();
    const char* const last = first + utf8.size();

    // from_chars takes neither a '+' nor the "0x" prefix that strtod allows.
    bool negative = false;
    if (first != last && (*first == '+' || *first == '-'))
        negative = *first++ == '-';

    auto format = std::chars_format::general;
    // Needing more than two characters keeps a bare "0x" in general format, where from_chars stops
    // after the 0 and the end check refuses it.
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

    // end != last refuses trailing text such as "3 dB"; an out-of-range value such as "1e400"
    // comes back as an error, and isfinite refuses the "inf" and "nan" that general format
    // accepts.
    if (error != std::errc() || end != last || !std::isfinite (value))
        return std::nullopt;

    return negative ? -value : value;
}

std::optional<double> leadingNumber (const juce::String& text)
{
    const auto* p = text.toRawUTF8();
    const auto* const end = p + text.getNumBytesAsUTF8();
    const auto negative = skipBlanksAndSign (p, end);

    // from_chars would also take "inf", "nan" and a second sign.
    if (!isDigit (p, end) && !(p < end && *p == '.' && isDigit (p + 1, end)))
        return std::nullopt;

    double value = 0.0;
    // from_chars stops where the number ends, so "2.5 dB" gives 2.5; the end it reports is not
    // needed.
    const auto [next, error] = std::from_chars (p, end, value, std::chars_format::general);
    if (error != std::errc() || !std::isfinite (value))
        return std::nullopt;

    juce::ignoreUnused (next);
    return negative ? -value : value;
}

int leadingInteger (const juce::String& text)
{
    const auto* p = text.toRawUTF8();
    const auto* const end = p + text.getNumBytesAsUTF8();
    const auto negative = skipBlanksAndSign (p, end);

    // limit is INT_MAX + 1 in 64 bits, so the magnitude stops growing there whatever digits
    // follow. A minus then reaches INT_MIN exactly ("-2147483648"), while "2147483648" is held at
    // INT_MAX.
    constexpr auto limit = (juce::int64)std::numeric_limits<int>::max() + 1;
    juce::int64 magnitude = 0;

    for (; isDigit (p, end); ++p)
        magnitude = juce::jmin (limit, magnitude * 10 + (*p - '0'));

    const auto value = negative ? -magnitude : magnitude;
    return (int)juce::jlimit ((juce::int64)std::numeric_limits<int>::min(),
                              (juce::int64)std::numeric_limits<int>::max(), value);
}
} // namespace NumberText
