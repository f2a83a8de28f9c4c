#pragma once

#include <juce_core/juce_core.h>

// Letter case ignored by Unicode's simple case folding, the same in every locale. JUCE's "ignore
// case" goes through the C library's case mapping of the process locale, which a host may have
// set to the user's: under a Turkish locale "i" and "I" are no pair, so "kite" and "KITE" would be
// two names, while a fold through the upper case makes "ılık" (dotless i) and "ilik" one.
namespace CaseFold
{
juce::juce_wchar fold (juce::juce_wchar c) noexcept;
juce::String fold (const juce::String& text);

bool equalIgnoringCase (const juce::String& a, const juce::String& b);

// JUCE's natural order (numbers by value, blanks skipped, letters after other signs), with
// letters compared folded and blanks as Unicode has them. Every character beyond ASCII counts as
// a letter, as no locale's tables decide it.
int compareNatural (const juce::String& a, const juce::String& b);
} // namespace CaseFold
