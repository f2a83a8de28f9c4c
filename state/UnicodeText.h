#pragma once

#include <juce_core/juce_core.h>

// Blanks as Unicode defines them (its White_Space property), in every locale. JUCE's trim asks
// the C library of the process locale, which counts the ideographic space as a blank under
// ja_JP.UTF-8 but not under C: a name trimmed by one host would name another file in the next.
namespace UnicodeText
{
bool isWhiteSpace (juce::juce_wchar c) noexcept;

bool isAsciiBlank (juce::juce_wchar c) noexcept;

// New names are cleaned of Unicode's blanks.
juce::String trim (const juce::String& text);
juce::String trimEnd (const juce::String& text);

// Names of presets already on disk lose only ASCII blanks at their ends, as every host in the C
// locale always trimmed them, so a file whose name ends in another blank stays reachable.
juce::String trimAsciiBlanks (const juce::String& text);
} // namespace UnicodeText
