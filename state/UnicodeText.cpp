#include "state/UnicodeText.h"

namespace UnicodeText
{
bool isWhiteSpace (juce::juce_wchar c) noexcept
{
    if (c < 0x80)
        return c == ' ' || (c >= 9 && c <= 13);

    return c == 0x85 || c == 0xa0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200a) || c == 0x2028 || c == 0x2029 ||
           c == 0x202f || c == 0x205f || c == 0x3000;
}

juce::String trimEnd (const juce::String& text)
{
    const auto start = text.getCharPointer();
    auto end = start.findTerminatingNull();

    while (end != start)
    {
        auto before = end;
        if (!isWhiteSpace (*--before))
            break;
        end = before;
    }

    return end == start.findTerminatingNull() ? text : juce::String (start, end);
}

juce::String trim (const juce::String& text)
{
    auto start = text.getCharPointer();

    while (isWhiteSpace (*start))
        ++start;

    return trimEnd (start == text.getCharPointer() ? text : juce::String (start));
}
} // namespace UnicodeText
