#pragma once

#include <juce_core/juce_core.h>

// Blanks as Unicode defines them (its White_Space property), in every locale. JUCE's trim asks
// the C library of the process locale, which counts the ideographic space as a blank under
// ja_JP.UTF-8 but not under C: a name trimmed by one host would name another file in the next.
namespace UnicodeText
{
bool isWhiteSpace (juce::juce_wchar c) noexcept;

juce::String trim (const juce::String& text);
juce::String trimEnd (const juce::String& text);
} // namespace UnicodeText
