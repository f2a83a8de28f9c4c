/*
 * Trims text at its ends with one of two tests: Unicode White_Space, or the ASCII blanks only.
 * trimWith skips blanks at the start, then passes the rest to trimEndWith, which steps back from
 * the terminating null. Each returns the input string itself when there is nothing to remove.
 */
#include "state/UnicodeText.h"

namespace UnicodeText
{
bool isWhiteSpace (juce::juce_wchar c) noexcept
{
    // Below 0x80, Unicode's blanks are exactly the ASCII ones, so one test serves both.
    if (c < 0x80)
        return isAsciiBlank (c);

    return c == 0x85 || c == 0xa0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200a) || c == 0x2028 || c == 0x2029 ||
           c == 0x202f || c == 0x205f || c == 0x3000;
}

namespace
{
    template <typename IsBlank>
    juce::String trimEndWith (const juce::String& text, IsBlank isBlank)
    {
        const auto start = text.getCharPointer();
        auto end = start.findTerminatingNull();

        while (end != start)
        {
            auto before = end;
            if (!isBlank (*--before))
                break;
            end = before;
        }

        // For example, "ab  " becomes "ab", while "ab" is returned as the same string without a
        // copy.
        return end == start.findTerminatingNull() ? text : juce::String (start, end);
    }

    template <typename IsBlank>
    juce::String trimWith (const juce::String& text, IsBlank isBlank)
    {
        auto start = text.getCharPointer();

        // Stops at the terminating null, which neither test counts as blank. An all-blank string
        // then reaches trimEndWith empty.
        while (isBlank (*start))
            ++start;

        return trimEndWith (start == text.getCharPointer() ? text : juce::String (start), isBlank);
    }
} // namespace

bool isAsciiBlank (juce::juce_wchar c) noexcept
{
    // Space plus codes 9 to 13: tab, line feed, vertical tab, form feed and carriage return.
    return c == ' ' || (c >= 9 && c <= 13);
}

juce::String trimEnd (const juce::String& text)
{
    return trimEndWith (text, isWhiteSpace);
}

juce::String trim (const juce::String& text)
{
    return trimWith (text, isWhiteSpace);
}

juce::String trimAsciiBlanks (const juce::String& text)
{
    return trimWith (text, isAsciiBlank);
}
} // namespace UnicodeText
