#pragma once

#include <juce_core/juce_core.h>

// Whether a typed text is one of the parameters' own words, letter case aside. Only ASCII letters
// pair up: the C library's case mapping follows the host's locale, under which "VINTAGE" and
// "vintage" may be no pair (Turkish), and the words are all ASCII anyway.
namespace AsciiCase
{
inline bool equalIgnoringCase (const juce::String& text, const juce::String& word)
{
    const auto lower = [] (juce::juce_wchar c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };

    auto a = text.getCharPointer();
    auto b = word.getCharPointer();
    for (;;)
    {
        const auto ca = a.getAndAdvance();
        const auto cb = b.getAndAdvance();
        if (lower (ca) != lower (cb))
            return false;
        if (ca == 0)
            return true;
    }
}
} // namespace AsciiCase
