/*
 * Checks text as a strict XML document before the framework's parser sees it. check refuses text
 * longer than the largest int or not well-formed UTF-8, then runs one Scanner over the raw bytes.
 * The Scanner skips misc items, reads the root start tag, then calls content() until its stack of
 * open elements empties, and afterwards allows only white space. One attribute budget spans the
 * whole document, and each start tag tests the nesting limit against the stack. The two public
 * overloads differ only in whether the elements are collected.
 */
#include "state/StrictXml.h"

#include "state/Utf8Text.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace StrictXml
{
namespace
{
    bool isSpace (char c)
    {
        // Only XML's four white-space bytes count. A form feed is plain text in content and makes
        // a tag fail.
        return c == ' ' || c == '\t' || c == '\r' || c == '\n';
    }

    bool isNameStart (char c)
    {
        // ASCII letters, underscore and colon only. A digit, hyphen or any non-ASCII byte cannot
        // start a name, so "<1a>" is refused.
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
    }

    // A subset of the framework's name characters, so a name ends where the parser's ends too.
    bool isNameChar (char c)
    {
        return isNameStart (c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
    }

    // The range a character reference may name: 1 to 0x10FFFF without surrogates, so "&#0;" and
    // "&#xD800;" are refused.
    bool isAllowedCharacter (juce::int64 c)
    {
        return c > 0 && c <= 0x10ffff && (c < 0xd800 || c > 0xdfff);
    }

    // Returns -1 for any other byte, which reference() takes as the end of the digits.
    int hexDigitValue (char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // Walks the bytes once, forwards only, without recursion; every read is bounded by the end.
    // On well-formed UTF-8 every byte of markup is ASCII and no byte of another character is,
    // so moving byte by byte meets markup exactly where the framework's parser, moving
    // character by character, meets it. Comments, processing instructions and CDATA sections
    // end where the framework's parser ends them (the first terminator after the opening).
    class Scanner
    {
    public:
        Scanner (const char* text, size_t size, int maxDepth, int maxAttributeCount,
                 std::vector<CountedElement>* elementsToCount)
            : p (text)
            , end (text + size)
            , maxNestingDepth (maxDepth)
            , attributesLeft (maxAttributeCount)
            , counted (elementsToCount)
        {
        }

        bool document()
        {
            // Comments are skipped only before the root. After it only white space may follow, so
            // "<a/><!--x-->" is refused.
            if (!skipMisc() || peek() != '<')
                return false;

            if (!startTag())
                return false;

            while (!open.empty())
                if (!content())
                    return false;

            skipSpaces();
            return p == end;
        }

    private:
        // Points into the scanned bytes, so endTag compares the closing name byte for byte without
        // copying it.
        struct OpenElement
        {
            const char* name;
            size_t length;
        };

        const char* p;
        const char* const end;
        const int maxNestingDepth;
        // Counts down across every tag in the document, not per tag.
        int attributesLeft;
        std::vector<CountedElement>* const counted;
        // The stack of open elements; its size is the current depth.
        std::vector<OpenElement> open;

        // Returns NUL past the end, which no character test accepts, so scanning loops stop at the
        // end without a bound check of their own.
        char peek() const { return p < end ? *p : '\0'; }

        bool startsWith (const char* prefix) const
        {
            const auto length = std::strlen (prefix);
            // The length test comes first, so memcmp never reads past the end.
            return (size_t)(end - p) >= length && std::memcmp (p, prefix, length) == 0;
        }

        bool skipPast (const char* terminator)
        {
            const auto length = std::strlen (terminator);
            // The search starts after the opener, so its bytes cannot end it: "<!---->" closes,
            // but "<!-->" does not.
            const auto* found = std::search (p, end, terminator, terminator + length);
            if (found == end)
                return false;

            p = found + length;
            return true;
        }

        bool skipSpaces()
        {
            const auto* start = p;
            while (isSpace (peek()))
                ++p;

            // Reports whether any space was skipped. startTag needs this to demand white space
            // before each attribute, so '<a b="1"c="2">' is refused.
            return p != start;
        }

        size_t skipName()
        {
            if (!isNameStart (peek()))
                return 0;

            const auto* start = p;
            while (isNameChar (peek()))
                ++p;

            return (size_t)(p - start);
        }

        // White space, comments and processing instructions before the root element.
        bool skipMisc()
        {
            // Repeats so that any mix of spaces, comments and processing instructions may come
            // first. One left unclosed refuses the document.
            for (;;)
            {
                skipSpaces();

                if (startsWith ("<!--"))
                {
                    p += 4;
                    if (!skipPast ("-->"))
                        return false;
                }
                else if (startsWith ("<?"))
                {
                    p += 2;
                    if (!skipPast ("?>"))
                        return false;
                }
                else
                {
                    return true;
                }
            }
        }

        bool reference()
        {
            ++p;

            // The predefined names are matched with their semicolon, so "&amp" without one falls
            // through to the '#' test and is refused.
            for (const auto* name : {"amp;", "lt;", "gt;", "quot;", "apos;"})
            {
                if (startsWith (name))
                {
                    p += std::strlen (name);
                    return true;
                }
            }

            if (peek() != '#')
                return false;

            ++p;
            const auto hex = peek() == 'x' || peek() == 'X';
            if (hex)
                ++p;

            juce::int64 code = 0;
            int digits = 0;

            for (;; ++p, ++digits)
            {
                const auto c = peek();
                const auto digit = hex ? hexDigitValue (c) : (c >= '0' && c <= '9' ? c - '0' : -1);
                if (digit < 0)
                    break;

                // Caps references at 6 hex or 7 decimal digits, so code cannot overflow. Leading
                // zeros count: "&#x0000041;" has 7 hex digits and is refused.
                if (digits >= (hex ? 6 : 7))
                    return false;

                code = code * (hex ? 16 : 10) + digit;
            }

            // "&#65;" gives 65 and is accepted. "&#;" has no digits, and "&#x110000;" is out of
            // range.
            if (digits == 0 || peek() != ';' || !isAllowedCharacter (code))
                return false;

            ++p;
            return true;
        }

        bool quotedValue()
        {
            const auto quote = peek();
            if (quote != '"' && quote != '\'')
                return false;

            ++p;

            for (;;)
            {
                const auto c = peek();

                // Refuses a raw '<' in a value, and text that ends inside a value.
                if (p == end || c == '<')
                    return false;

                if (c == quote)
                {
                    ++p;
                    return true;
                }

                if (c == '&')
                {
                    if (!reference())
                        return false;
                }
                else
                {
                    ++p;
                }
            }
        }

        // At '<' of a start tag: nothing but white space and attributes up to its end.
        bool startTag()
        {
            // Tested before pushing: with a limit of 1 the root is accepted but any child is
            // refused.
            if ((int)open.size() >= maxNestingDepth)
                return false;

            ++p;
            const auto* name = p;
            const auto nameLength = skipName();
            if (nameLength == 0)
                return false;

            // The depth is one more than the open elements, so the root records 1.
            CountedElement element{(int)open.size() + 1, juce::String (name, nameLength), 0};

            for (;;)
            {
                const auto spaced = skipSpaces();

                if (startsWith ("/>") || peek() == '>')
                {
                    // Only '>' opens an element that needs a closing tag; "/>" closes it at once.
                    if (peek() == '>')
                        open.push_back ({name, nameLength});

                    p += peek() == '>' ? 1 : 2;

                    // Recorded only after its tag has closed, so a refused tag adds no entry.
                    if (counted != nullptr)
                        counted->push_back (element);

                    return true;
                }

                // For example, with maxAttributes 2 a third attribute anywhere drives the budget
                // to -1 and refuses the document.
                if (!spaced || skipName() == 0 || --attributesLeft < 0)
                    return false;

                ++element.numAttributes;

                skipSpaces();
                if (peek() != '=')
                    return false;

                ++p;
                skipSpaces();

                if (!quotedValue())
                    return false;
            }
        }

        bool endTag()
        {
            // Only reached while an element is open, so back() has one to match.
            p += 2;
            const auto element = open.back();

            if ((size_t)(end - p) < element.length || std::memcmp (p, element.name, element.length) != 0)
                return false;

            p += element.length;
            // The name must end here, so "</ab>" does not close "a".
            if (isNameChar (peek()))
                return false;

            // Spaces may come before '>', but nothing else may.
            skipSpaces();
            if (peek() != '>')
                return false;

            ++p;
            open.pop_back();
            return true;
        }

        // One item inside the innermost open element.
        bool content()
        {
            // Text that ends while an element is still open is refused.
            if (p == end)
                return false;

            const auto c = *p;

            if (c == '&')
                return reference();

            // Any other byte is text, one byte per call. This holds because the UTF-8 was checked
            // and no non-ASCII byte is markup.
            if (c != '<')
            {
                ++p;
                return true;
            }

            if (startsWith ("</"))
                return endTag();

            if (startsWith ("<!--"))
            {
                p += 4;
                return skipPast ("-->");
            }

            if (startsWith ("<![CDATA["))
            {
                p += 9;
                return skipPast ("]]>");
            }

            // The framework's parser loops for ever on a processing instruction followed by text
            // inside an element, so none is accepted there.
            if (startsWith ("<?"))
                return false;

            // Anything else after '<' must be a start tag. "<!DOCTYPE" inside an element fails
            // there, because '!' cannot start a name.
            return startTag();
        }
    };

    bool check (const juce::String& text, int maxNestingDepth, int maxAttributes, std::vector<CountedElement>* counted)
    {
        const auto* bytes = text.toRawUTF8();
        const auto numBytes = text.getNumBytesAsUTF8();

        if (numBytes > (size_t)std::numeric_limits<int>::max() || !Utf8Text::isValid (bytes, numBytes))
            return false;

        return Scanner (bytes, numBytes, maxNestingDepth, maxAttributes, counted).document();
    }
} // namespace

bool isAcceptable (const juce::String& text, int maxNestingDepth, int maxAttributes)
{
    return check (text, maxNestingDepth, maxAttributes, nullptr);
}

bool isAcceptable (const juce::String& text, int maxNestingDepth, int maxAttributes,
                   std::vector<CountedElement>& counted)
{
    // Cleared first, so the vector holds only this call's elements.
    counted.clear();

    if (check (text, maxNestingDepth, maxAttributes, &counted))
        return true;

    // Cleared again because the scanner may have recorded elements before it failed.
    counted.clear();
    return false;
}
} // namespace StrictXml
