#include "state/SafeXml.h"

namespace SafeXml
{
namespace
{
    bool declaresAnything (const juce::String& text)
    {
        return text.containsIgnoreCase ("<!DOCTYPE") || text.containsIgnoreCase ("<!ENTITY");
    }

    // Deep nesting would make the recursive parser overflow the stack, so the depth is measured
    // first with a scan that skips comments, CDATA, processing instructions and quoted values.
    bool nestingWithinLimit (const juce::String& text)
    {
        auto p = text.getCharPointer();
        int depth = 0;

        const auto skipPast = [&p] (const char* terminator)
        {
            const auto end = p.indexOf (juce::CharPointer_ASCII (terminator));
            if (end < 0)
                return false;

            p += end + (int)std::strlen (terminator);
            return true;
        };

        while (!p.isEmpty())
        {
            if (p.getAndAdvance() != '<')
                continue;

            if (p.compareUpTo (juce::CharPointer_ASCII ("!--"), 3) == 0)
            {
                if (!skipPast ("-->"))
                    return true;
            }
            else if (p.compareUpTo (juce::CharPointer_ASCII ("![CDATA["), 8) == 0)
            {
                if (!skipPast ("]]>"))
                    return true;
            }
            else if (*p == '?')
            {
                if (!skipPast ("?>"))
                    return true;
            }
            else if (*p == '!' || *p == '/')
            {
                if (*p == '/')
                    --depth;

                if (!skipPast (">"))
                    return true;
            }
            else
            {
                if (++depth > maxNestingDepth)
                    return false;

                juce::juce_wchar quote = 0, previous = 0;
                for (;;)
                {
                    const auto c = p.getAndAdvance();
                    if (c == 0)
                        return true;

                    if (quote != 0)
                    {
                        if (c == quote)
                            quote = 0;
                    }
                    else if (c == '"' || c == '\'')
                    {
                        quote = c;
                    }
                    else if (c == '>')
                    {
                        if (previous == '/')
                            --depth;
                        break;
                    }

                    previous = c;
                }
            }
        }

        return true;
    }
} // namespace

std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
{
    if (text.getNumBytesAsUTF8() > (size_t)maxTextBytes || declaresAnything (text) || !nestingWithinLimit (text))
        return {};

    return juce::parseXML (text);
}

std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file)
{
    juce::FileInputStream in (file);
    if (!in.openedOk() || in.getTotalLength() > maxTextBytes)
        return {};

    // Read no more than the cap even if the file grows meanwhile.
    juce::MemoryBlock data;
    const auto size = in.readIntoMemoryBlock (data, maxTextBytes + 1);
    if (size > (size_t)maxTextBytes)
        return {};

    // The UTF-8 decoder may look up to three bytes past a character cut off at the end.
    data.ensureSize (size + 4, true);
    return parse (juce::String::createStringFromData (data.getData(), (int)size));
}

std::unique_ptr<juce::XmlElement> parseBinary (const void* data, size_t sizeInBytes)
{
    constexpr juce::uint32 magicXmlNumber = 0x21324356;

    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != magicXmlNumber)
        return {};

    const auto storedLength = (juce::int32)juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    if (storedLength <= 0)
        return {};

    const auto textBytes = juce::jmin (sizeInBytes - 8, (size_t)storedLength);
    if (textBytes > (size_t)maxTextBytes)
        return {};

    return parse (juce::String::fromUTF8 (static_cast<const char*> (data) + 8, (int)textBytes));
}

bool hasTag (const juce::XmlElement& element, juce::StringRef tagName)
{
    return element.getTagName() == tagName;
}

const juce::XmlElement* findChild (const juce::XmlElement& parent, juce::StringRef tagName)
{
    for (auto* child : parent.getChildIterator())
        if (hasTag (*child, tagName))
            return child;

    return nullptr;
}
} // namespace SafeXml
