/*
 * Reads numbers from text the same way in every locale. Each reader first skips blanks and one
 * sign with skipBlanksAndSign, then reads digits from the pointer that step left behind. The sign
 * is applied at the end.
 */
#include "state/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace NumberText
{
namespace
{
    bool isBlank (char c)
    {
        // Only these four ASCII blanks are skipped; any other leading character makes the text not
        // start with a number.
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

        const auto negative = p < end && *p == '-';
        if (p < end && (*p == '-' || *p == '+'))
            ++p;

        return negative;
    }
} // namespace

std::optional<double> leadingNumber (const juce::String& text)
{
    const auto* p = text.toRawUTF8();
    const auto* const end = p + text.getNumBytesAsUTF8();
    // The sign is taken here because from_chars refuses a leading '+'. A second sign, as in "--5",
    // then fails the digit check below.
    const auto negative = skipBlanksAndSign (p, end);

    // from_chars would also take "inf", "nan" and a second sign.
    if (!isDigit (p, end) && !(p < end && *p == '.' && isDigit (p + 1, end)))
        return std::nullopt;

    double value = 0.0;
    const auto [next, error] = std::from_chars (p, end, value, std::chars_format::general);
    // An exponent beyond the double range makes from_chars report result_out_of_range, so "1e999"
    // gives nothing rather than infinity.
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

    // The cap of INT_MAX + 1 keeps magnitude * 10 + 9 far inside int64. It also lets "-2147483648"
    // come out as exactly INT_MIN, while "99999999999" is held at INT_MAX.
    constexpr auto limit = (juce::int64)std::numeric_limits<int>::max() + 1;
    juce::int64 magnitude = 0;

    for (; isDigit (p, end); ++p)
        magnitude = juce::jmin (limit, magnitude * 10 + (*p - '0'));

    const auto value = negative ? -magnitude : magnitude;
    return (int)juce::jlimit ((juce::int64)std::numeric_limits<int>::min(),
                              (juce::int64)std::numeric_limits<int>::max(), value);
}
} // namespace NumberText
