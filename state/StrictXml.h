#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The framework's XML parser is lenient and recursive: it skips comments and processing
// instructions inside tags, takes a document cut inside a tag as complete, loops for ever on a
// processing instruction followed by text, and recurses once per element. This check accepts
// only documents in a strict subset of XML within limits of depth and size; on
// every document it accepts, the framework's parser sees exactly the elements it counted.
namespace StrictXml
{
// The text must be well-formed UTF-8 (Utf8Text): on other bytes the framework's character
// pointer reads differently depending on how it moves. The check then walks the bytes once, in
// one direction, never past the end.
//
// Accepted: white space, comments and processing instructions before one root element, and
// nothing but white space after it. Inside elements: text, comments, CDATA sections and child
// elements. Names are ASCII; a tag holds only white space and attributes with quoted values;
// a closing tag repeats its element's name; the only entity references are the five
// predefined ones and character references to characters other than NUL and surrogates.
//
// The framework keeps every attribute name in a global pool, sorted, so each new name costs
// time in proportion to the names before it: the document may hold no more than
// maxAttributes attributes in all.
bool isAcceptable (const juce::String& text, int maxNestingDepth, int maxAttributes);

// One element as the check counted it, in document order; the root has depth 1.
struct CountedElement
{
    int depth = 0;
    juce::String name;
    int numAttributes = 0;

    bool operator== (const CountedElement& other) const
    {
        return depth == other.depth && name == other.name && numAttributes == other.numAttributes;
    }
};

// The same check, also giving the elements it counted (empty when it refuses the text).
bool isAcceptable (const juce::String& text, int maxNestingDepth, int maxAttributes,
                   std::vector<CountedElement>& counted);
} // namespace StrictXml
