#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <utility>
#include <vector>

// XML that nests elements where a scan for "<name" and ">" would count none: each builder
// returns a document whose root (the given tag) holds n elements inside one another as the
// framework's parser reads it. Unchecked, a long repetition overflows the parser's stack.
namespace HostileXml
{
using Builder = std::function<juce::String (const juce::String& root, int n)>;

inline juce::String repeated (const char* text, int times)
{
    return juce::String::repeatedString (text, times);
}

inline juce::String around (const juce::String& root, const juce::String& inside)
{
    return "<" + root + ">" + inside + "</" + root + ">";
}

inline const std::vector<std::pair<const char*, Builder>>& hiddenNestings()
{
    static const std::vector<std::pair<const char*, Builder>> cases{
        {"processing instruction inside a start tag",
         [] (auto& root, int n) { return around (root, repeated ("<a <?/>?>>", n) + repeated ("</a>", n)); }},
        {"comment inside a start tag",
         [] (auto& root, int n) { return around (root, repeated ("<a <!--/>-->>", n) + repeated ("</a>", n)); }},
        {"processing instruction between < and the name",
         [] (auto& root, int n) { return around (root, repeated ("< <?x?>a>", n) + repeated ("</a>", n)); }},
        {"comment between < and the name",
         [] (auto& root, int n) { return around (root, repeated ("<<!-- -->a>", n) + repeated ("</a>", n)); }},
        {"processing instruction after an attribute",
         [] (auto& root, int n) { return around (root, repeated ("<a b=\"1\"<?/>?>>", n) + repeated ("</a>", n)); }},
        {"markup inside an unknown entity",
         [] (auto& root, int n) { return around (root, "&" + repeated ("<a>", n) + repeated ("</a>", n) + ";"); }},
        {"entity that swallows a closing quote", [] (auto& root, int n)
         { return around (root, repeated ("<a v=\"&x\"/><b v=\";\">", n) + repeated ("</a>", n)); }},
    };

    return cases;
}
} // namespace HostileXml
