#pragma once

#include <juce_core/juce_core.h>

// Letter case ignored the same way in every locale. JUCE's "ignore case" goes through the C
// library's case mapping of the process locale, which a host may have set to the user's: under
// a Turkish locale "i" and "I" are no pair, so "kite" and "KITE" would be two names.
namespace CaseFold
{
juce::String fold (const juce::String& text);

bool equalIgnoringCase (const juce::String& a, const juce::String& b);
} // namespace CaseFold
