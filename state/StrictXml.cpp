#include "state/StrictXml.h"

#include <cstring>
#include <vector>

namespace StrictXml
{
namespace
{
    using Pointer = juce::String::CharPointerType;

    bool isSpace (juce::juce_wchar c)
    {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n';
    }

    bool isNameStart (juce::juce_wchar c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
    }

    // A subset of the framework's name characters, so a name ends where the parser's ends too.
    bool isNameChar (juce::juce_wchar c)
    {
        return isNameStart (c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
    }

    bool isAllowedCharacter (juce::int64 c)
    {
        return c > 0 && c <= 0x10ffff && (c < 0xd800 || c > 0xdfff);
    }

    // Walks the text once, without recursion. Comments, processing instructions and CDATA
    // sections end where the framework's parser ends them (the first terminator after the
    // opening), so both agree on where markup starts.
    class Scanner
    {
    public:
        Scanner (Pointer text, int maxDepth, int maxAttributeCount)
            : p (text)
            , maxNestingDepth (maxDepth)
            , attributesLeft (maxAttributeCount)
        {
        }

        bool document()
        {
            if (!skipMisc() || *p != '<')
                return false;

            if (!startTag())
                return false;

            while (!open.empty())
                if (!content())
                    return false;

            while (isSpace (*p))
                ++p;

            return p.isEmpty();
        }

    private:
        struct OpenElement
        {
            Pointer name;
            int length;
        };

        Pointer p;
        const int maxNestingDepth;
        int attributesLeft;
        std::vector<OpenElement> open;

        bool startsWith (const char* prefix) const
        {
            return p.compareUpTo (juce::CharPointer_ASCII (prefix), (int)std::strlen (prefix)) == 0;
        }

        bool skipPast (const char* terminator)
        {
            const auto index = p.indexOf (juce::CharPointer_ASCII (terminator));
            if (index < 0)
                return false;

            p += index + (int)std::strlen (terminator);
            return true;
        }

        bool skipSpaces()
        {
            const auto start = p;
            while (isSpace (*p))
                ++p;

            return p != start;
        }

        int skipName()
        {
            if (!isNameStart (*p))
                return 0;

            int length = 0;
            while (isNameChar (*p))
            {
                ++p;
                ++length;
            }

            return length;
        }

        // White space, comments and processing instructions before the root element.
        bool skipMisc()
        {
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

            for (const auto* name : {"amp;", "lt;", "gt;", "quot;", "apos;"})
            {
                if (startsWith (name))
                {
                    p += (int)std::strlen (name);
                    return true;
                }
            }

            if (*p != '#')
                return false;

            ++p;
            const auto hex = *p == 'x' || *p == 'X';
            if (hex)
                ++p;

            juce::int64 code = 0;
            int digits = 0;

            for (;; ++p, ++digits)
            {
                const auto digit = hex ? juce::CharacterFunctions::getHexDigitValue (*p)
                                       : (*p >= '0' && *p <= '9' ? (int)(*p - '0') : -1);
                if (digit < 0)
                    break;

                if (digits >= (hex ? 6 : 7))
                    return false;

                code = code * (hex ? 16 : 10) + digit;
            }

            if (digits == 0 || *p != ';' || !isAllowedCharacter (code))
                return false;

            ++p;
            return true;
        }

        bool quotedValue()
        {
            const auto quote = *p;
            if (quote != '"' && quote != '\'')
                return false;

            ++p;

            for (;;)
            {
                const auto c = *p;

                if (c == 0 || c == '<')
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
            if ((int)open.size() >= maxNestingDepth)
                return false;

            ++p;
            const auto name = p;
            const auto nameLength = skipName();
            if (nameLength == 0)
                return false;

            for (;;)
            {
                const auto spaced = skipSpaces();

                if (startsWith ("/>"))
                {
                    p += 2;
                    return true;
                }

                if (*p == '>')
                {
                    ++p;
                    open.push_back ({name, nameLength});
                    return true;
                }

                if (!spaced || skipName() == 0 || --attributesLeft < 0)
                    return false;

                skipSpaces();
                if (*p != '=')
                    return false;

                ++p;
                skipSpaces();

                if (!quotedValue())
                    return false;
            }
        }

        bool endTag()
        {
            p += 2;
            const auto& element = open.back();

            if (p.compareUpTo (element.name, element.length) != 0)
                return false;

            p += element.length;
            if (isNameChar (*p))
                return false;

            skipSpaces();
            if (*p != '>')
                return false;

            ++p;
            open.pop_back();
            return true;
        }

        // One item inside the innermost open element.
        bool content()
        {
            const auto c = *p;

            if (c == 0)
                return false;

            if (c == '&')
                return reference();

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

            return startTag();
        }
    };
} // namespace

bool isAcceptable (const juce::String& text, int maxNestingDepth, int maxAttributes)
{
    const auto numBytes = text.getNumBytesAsUTF8();

    if (numBytes > (size_t)std::numeric_limits<int>::max() ||
        !juce::CharPointer_UTF8::isValidString (text.toRawUTF8(), (int)numBytes))
        return false;

    return Scanner (text.getCharPointer(), maxNestingDepth, maxAttributes).document();
}
} // namespace StrictXml
