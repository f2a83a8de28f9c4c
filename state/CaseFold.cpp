#include "state/CaseFold.h"

#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
#include <locale.h>
#include <wctype.h>
#if JUCE_MAC
#include <xlocale.h>
#endif
#endif

namespace
{
#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
// Unicode's own case pairs, whatever the process locale; made once and kept for the process.
locale_t unicodeCase()
{
    static const locale_t locale = []
    {
        for (const auto* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8", "UTF-8"})
            if (const auto made = ::newlocale (LC_CTYPE_MASK, name, (locale_t)0); made != (locale_t)0)
                return made;

        return (locale_t)0;
    }();
    return locale;
}
#endif

juce::juce_wchar foldCharacter (juce::juce_wchar c)
{
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;

#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
    // Through the upper case first, so a dotless or dotted i meets the plain one.
    if (const auto locale = unicodeCase(); locale != (locale_t)0)
        return (juce::juce_wchar)::towlower_l (::towupper_l ((wint_t)c, locale), locale);

    return c;
#else
    return juce::CharacterFunctions::toLowerCase (juce::CharacterFunctions::toUpperCase (c));
#endif
}
} // namespace

namespace CaseFold
{
juce::String fold (const juce::String& text)
{
    juce::String result;
    result.preallocateBytes (text.getNumBytesAsUTF8());

    for (auto p = text.getCharPointer(); !p.isEmpty();)
        result << juce::String::charToString (foldCharacter (p.getAndAdvance()));

    return result;
}

bool equalIgnoringCase (const juce::String& a, const juce::String& b)
{
    auto p = a.getCharPointer();
    auto q = b.getCharPointer();

    for (;;)
    {
        const auto c = p.getAndAdvance();
        const auto d = q.getAndAdvance();

        if (c != d && foldCharacter (c) != foldCharacter (d))
            return false;

        if (c == 0 || d == 0)
            return c == d;
    }
}
} // namespace CaseFold
