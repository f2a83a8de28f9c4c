#include "state/SafeXml.h"

#include "state/RegularFileRead.h"
#include "state/StrictXml.h"
#include "state/Utf8Text.h"

#include <cstring>

namespace SafeXml
{
namespace
{
    bool declaresAnything (const juce::String& text)
    {
        return text.containsIgnoreCase ("<!DOCTYPE") || text.containsIgnoreCase ("<!ENTITY");
    }
} // namespace

std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
{
    if (text.getNumBytesAsUTF8() > (size_t)maxTextBytes || declaresAnything (text) ||
        !StrictXml::isAcceptable (text, maxNestingDepth, maxAttributes))
        return {};

    return juce::parseXML (text);
}

std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file, bool* fileWasMissing)
{
    juce::MemoryBlock data;
    const auto outcome = RegularFileRead::read (file, (size_t)maxTextBytes, data);
    if (fileWasMissing != nullptr)
        *fileWasMissing = outcome == RegularFileRead::Outcome::missing;
    if (outcome != RegularFileRead::Outcome::read)
        return {};

    const auto size = data.getSize();
    if (size == 0)
        return {};

    // A NUL would end the text early, as if the file were cut there.
    const auto* bytes = static_cast<const juce::uint8*> (data.getData());
    const auto utf16 = size >= 2 && ((bytes[0] == 0xff && bytes[1] == 0xfe) || (bytes[0] == 0xfe && bytes[1] == 0xff));

    if (utf16)
    {
        for (size_t i = 2; i + 1 < size; i += 2)
            if (bytes[i] == 0 && bytes[i + 1] == 0)
                return {};
    }
    else if (std::memchr (bytes, 0, size) != nullptr || !Utf8Text::isValid (bytes, size))
    {
        return {};
    }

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

    auto textBytes = juce::jmin (sizeInBytes - 8, (size_t)storedLength);
    if (textBytes > (size_t)maxTextBytes)
        return {};

    // A NUL inside the text would cut it short; only the writer's own terminator may end it,
    // where a stored length beyond the data reaches it.
    const auto* text = static_cast<const char*> (data) + 8;
    if (const auto* nul = static_cast<const char*> (std::memchr (text, 0, textBytes)))
    {
        if (nul != text + textBytes - 1 || 8 + textBytes != sizeInBytes)
            return {};

        --textBytes;
    }

    if (!Utf8Text::isValid (text, textBytes))
        return {};

    return parse (juce::String::fromUTF8 (text, (int)textBytes));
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
