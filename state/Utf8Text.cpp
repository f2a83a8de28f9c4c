/*
 * Validates UTF-8 in one forward pass. Each lead byte fixes how many continuation bytes follow and
 * the smallest code point that length may encode. The sequence is decoded and checked against that
 * minimum, against U+10FFFF and against the surrogate range.
 */
#include "state/Utf8Text.h"

#include <cstdint>

namespace Utf8Text
{
bool isValid (const void* bytes, size_t size) noexcept
{
    const auto* p = static_cast<const std::uint8_t*> (bytes);
    const auto* const end = p + size;

    while (p < end)
    {
        const auto lead = *p;

        if (lead < 0x80)
        {
            ++p;
            continue;
        }

        std::uint32_t code = 0, smallest = 0;
        std::ptrdiff_t continuations = 0;

        // 0xC0 and 0xC1 could only begin overlong forms. They, 0xF5 to 0xFF and lone continuation
        // bytes all fall to the else branch and are refused.
        if (lead >= 0xc2 && lead <= 0xdf)
        {
            code = lead & 0x1fu;
            smallest = 0x80;
            continuations = 1;
        }
        else if (lead >= 0xe0 && lead <= 0xef)
        {
            code = lead & 0x0fu;
            smallest = 0x800;
            continuations = 2;
        }
        else if (lead >= 0xf0 && lead <= 0xf4)
        {
            code = lead & 0x07u;
            smallest = 0x10000;
            continuations = 3;
        }
        else
        {
            return false;
        }

        // end - p counts the lead byte too, so it must exceed the number of continuations: a final
        // "E2 82" leaves 2, which is not enough.
        if (end - p <= continuations)
            return false;

        for (std::ptrdiff_t i = 1; i <= continuations; ++i)
        {
            if ((p[i] & 0xc0u) != 0x80u)
                return false;

            code = (code << 6) | (p[i] & 0x3fu);
        }

        // "E0 80 80" decodes to 0, which is overlong. "ED A0 80" decodes to 0xD800, a surrogate.
        // "F4 90 80 80" decodes to 0x110000, which is out of range.
        if (code < smallest || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;

        p += continuations + 1;
    }

    return true;
}
} // namespace Utf8Text
