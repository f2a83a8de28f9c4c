/*
 * Produces random XML for the parser property tests, together with the answer the strict check
 * must give. wellFormed builds a document through the recursive element, which appends bytes to a
 * Document and records each element's depth, name and attribute count as it opens it. damaged and
 * randomBytes then spoil or replace such bytes with pieces from the markup and malformed UTF-8
 * pools. elementsOf walks a tree parsed by the framework into the same counted form, so the two
 * parsers can be compared element for element. Every choice draws on the caller's juce::Random, so
 * a seed reproduces a document.
 */
#pragma once

#include "state/StrictXml.h"

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

// Random documents for the parser properties: nested elements with attributes, entities, text,
// comments and CDATA sections (with markup and multi-byte characters inside), up to a chosen
// depth; and the damage that walked around earlier checks (malformed UTF-8, stray markup).
namespace XmlGenerator
{
// bytes is the text handed to the parser, elements is what a correct parse must count, and depth
// is the deepest nesting reached, with the root counting as 1.
struct Document
{
    std::string bytes;
    std::vector<StrictXml::CountedElement> elements;
    int depth = 0;
};

inline const char* pick (juce::Random& random, std::initializer_list<const char*> choices)
{
    // nextInt (n) gives 0 to n - 1, a uniform index into the list.
    return choices.begin()[random.nextInt ((int)choices.size())];
}

// Byte sequences that are not UTF-8, each a class the check must refuse.
inline const std::vector<std::string>& malformedUtf8()
{
    // Built once on the first call and shared by damaged and randomBytes, which pick from it by
    // index.
    static const std::vector<std::string> sequences{"\xf1",
                                                    "\xf1\x41\x41\x41",
                                                    "\x80",
                                                    "\xbf\xbf",
                                                    "\xc0\x80",
                                                    "\xc1\xbf",
                                                    "\xe0\x80\xbc",
                                                    "\xf0\x80\x80\xbc",
                                                    "\xed\xa0\x80",
                                                    "\xed\xbf\xbf",
                                                    "\xf4\x90\x80\x80",
                                                    "\xf5\x80\x80\x80",
                                                    "\xff",
                                                    "\xfe",
                                                    "\xe2\x82",
                                                    "\xc3",
                                                    "\xf0\x9f\x98"};
    return sequences;
}

inline std::string markupPiece (juce::Random& random)
{
    return pick (random,
                 {"<",  ">", "/>", "</a>", "<a>", "<!--", "-->", "<?",   "?>",       "<![CDATA[",        "]]>",
                  "\"", "'", "&",  ";",    "&#",  "=",    " ",   "\r\n", "\xc3\xa9", "\xf0\x9f\x98\x80", "<!DOCTYPE"});
}

enum class Zone
{
    text,
    attributeValue,
    section // a comment or CDATA section: markup is plain text there, but no '>' may end it early
};

inline std::string characterText (juce::Random& random, Zone zone)
{
    std::string text;
    // Zero to five pieces, so empty text is one of the outcomes.
    for (int n = random.nextInt (6); --n >= 0;)
    {
        // Sections never draw a '>', so no pair of pieces can form the "-->" or "]]>" that would
        // close the comment or CDATA early; markup openers are drawn because they are plain text
        // there.
        if (zone == Zone::section)
            text += pick (random, {"x", " ", "<b", "</a", "<!--", "&", "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x98\x80",
                                   "]]", "--", "?", "<![CDATA["});
        else
            text += pick (random, {"x", " ", "\n", "&amp;", "&lt;", "&#x1F600;", "&#233;", "\xc3\xa9", "\xe2\x82\xac",
                                   "\xf0\x9f\x98\x80", ">", zone == Zone::text ? "'" : "&apos;"});
    }
    return text;
}

inline void element (juce::Random& random, int depth, int chainTo, Document& document)
{
    const std::string name = pick (random, {"a", "QuarnParams", "PARAM", "b-1", "x.y", "_z:q", "STATE_A"});
    // Starts with zero attributes; the loop below counts each attribute as it writes it, so the
    // recorded count matches the text.
    StrictXml::CountedElement counted{depth, juce::String (name), 0};
    document.depth = std::max (document.depth, depth);

    auto& out = document.bytes;
    out += "<" + name;

    for (int n = random.nextInt (3); --n >= 0; ++counted.numAttributes)
    {
        const auto quote = random.nextBool() ? std::string ("\"") : std::string ("'");
        out += std::string (pick (random, {" ", "\n  ", "\t"})) + pick (random, {"id", "value", "v", "a.b"}) + "=" +
               quote + characterText (random, Zone::attributeValue) + quote;
    }

    // Pushed before any child is written, so elements stays in the pre-order that elementsOf also
    // produces.
    document.elements.push_back (counted);

    // Children are forced until the chain reaches chainTo; past it an element branches one time in
    // three, and only below depth 6, so random growth stops at depth 6.
    const auto hasChildren = depth < chainTo || (depth < 6 && random.nextInt (3) == 0);
    // A childless element is written half the time as an empty-element tag, otherwise as an open
    // tag followed directly by its end tag.
    if (!hasChildren && random.nextBool())
    {
        out += pick (random, {"/>", " />"});
        return;
    }

    out += ">";

    if (hasChildren)
    {
        // One to three pieces of mixed content come before the first child, each text, a comment,
        // a CDATA section or nothing.
        for (int n = random.nextInt ({1, 4}); --n >= 0;)
        {
            switch (random.nextInt (4))
            {
            case 0:
                out += characterText (random, Zone::text);
                break;
            case 1:
                out += "<!--" + characterText (random, Zone::section) + "-->";
                break;
            case 2:
                out += "<![CDATA[" + characterText (random, Zone::section) + "]]>";
                break;
            default:
                break;
            }
        }

        // One child goes on down the chain, others stay shallow.
        element (random, depth + 1, chainTo, document);
        // Extra siblings get chainTo 0, so they grow only by the random rule.
        for (int n = random.nextInt (3); --n >= 0;)
            element (random, depth + 1, 0, document);
    }

    // Whitespace before the closing '>' is legal in an end tag, and these variants exercise it.
    out += "</" + name + pick (random, {">", " >", "\n>"});
}

// A well-formed document whose deepest chain is chainTo elements long (at least the root).
inline Document wellFormed (juce::Random& random, int chainTo)
{
    Document document;
    if (random.nextBool())
        document.bytes += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    if (random.nextInt (4) == 0)
        document.bytes += "<!-- " + characterText (random, Zone::section) + " -->";

    element (random, 1, chainTo, document);
    document.bytes += pick (random, {"", "\n", " \r\n"});
    return document;
}

// The document with one piece of damage: malformed UTF-8 or stray markup inserted, or bytes cut.
inline std::string damaged (juce::Random& random, const std::string& bytes)
{
    auto result = bytes;
    // The position may equal the size, so an insertion at the very end is possible.
    const auto at = (size_t)random.nextInt ((int)result.size() + 1);

    switch (random.nextInt (3))
    {
    case 0:
        result.insert (at, malformedUtf8()[(size_t)random.nextInt ((int)malformedUtf8().size())]);
        break;
    case 1:
        result.insert (at, markupPiece (random));
        break;
    default:
        // Cuts 0 to 7 bytes; std::string::erase stops at the end of the string when fewer remain.
        result.erase (at, (size_t)random.nextInt (8));
        break;
    }

    return result;
}

// Bytes drawn from markup, characters and malformed UTF-8 alike.
inline std::string randomBytes (juce::Random& random, int pieces)
{
    std::string bytes;
    for (int n = pieces; --n >= 0;)
    {
        switch (random.nextInt (4))
        {
        case 0:
            bytes += malformedUtf8()[(size_t)random.nextInt ((int)malformedUtf8().size())];
            break;
        case 1:
            // Any byte value from 0 to 255, the zero byte included.
            bytes += (char)random.nextInt (256);
            break;
        default:
            bytes += markupPiece (random) + pick (random, {"", "a", "b", "x", "a x='1'"});
            break;
        }
    }
    return bytes;
}

// The framework's elements in document order, as the check counts them.
inline std::vector<StrictXml::CountedElement> elementsOf (const juce::XmlElement& root)
{
    std::vector<StrictXml::CountedElement> elements;
    // A stack of elements still to visit, each with its depth; the root is depth 1, as in element.
    std::vector<std::pair<const juce::XmlElement*, int>> pending{{&root, 1}};

    while (!pending.empty())
    {
        const auto [element, depth] = pending.back();
        pending.pop_back();
        elements.push_back ({depth, element->getTagName(), element->getNumAttributes()});

        // Text nodes are left out because the generator counts only elements.
        std::vector<const juce::XmlElement*> children;
        for (auto* child : element->getChildIterator())
            if (!child->isTextElement())
                children.push_back (child);

        // Pushed in reverse so the first child is popped first, which gives document order.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            pending.push_back ({*it, depth + 1});
    }

    return elements;
}
} // namespace XmlGenerator
