#pragma once

#include <juce_core/juce_core.h>

// The framework's XML parser is lenient and recursive: it skips comments and processing
// instructions inside tags, takes a document cut inside a tag as complete, loops for ever on a
// processing instruction followed by text, and recurses once per element. This check accepts
// only documents in a strict subset of XML within limits of depth and size; on
// every document it accepts, the framework's parser sees exactly the elements it counted.
namespace StrictXml
{
// The text must be valid UTF-8: on other bytes the framework's character pointer reads
// differently depending on how it moves.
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
} // namespace StrictXml
