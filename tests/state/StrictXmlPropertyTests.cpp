/*
 * Checks the UTF-8 test and the strict XML check against the framework's own encoder and parser.
 * encoderAgrees decodes each sequence loosely and then demands that the framework re-encode it to
 * the same bytes. That one step rejects overlong forms, bad continuation bytes, surrogates and
 * values above U+10FFFF. parseChunkText wraps raw bytes as a binary XML block and feeds it to
 * SafeXml::parseBinary. expectAgreement then requires that any text the parser accepts is valid
 * UTF-8, passes StrictXml::isAcceptable, and yields the same element list that check counted.
 */
#include "StateTestSupport.h"
#include "XmlGenerator.h"
#include "state/SafeXml.h"
#include "state/StrictXml.h"
#include "state/Utf8Text.h"

#include <gtest/gtest.h>

// Properties over generated documents: the strict check and the framework's parser agree on
// every element of whatever the check accepts, and bytes that are not UTF-8 never get through.
namespace
{
// Well-formed UTF-8 by the encoder's word: each sequence decoded loosely must be exactly what
// the framework writes for that character, and no character may be a surrogate or above U+10FFFF.
bool encoderAgrees (const std::string& bytes)
{
    for (size_t i = 0; i < bytes.size();)
    {
        const auto lead = (juce::uint8)bytes[i];
        // Continuation bytes (0x80–0xBF) and leads from 0xF8 up give length 0, so they are refused
        // at once.
        const size_t length = lead < 0x80             ? 1
                              : (lead & 0xe0) == 0xc0 ? 2
                              : (lead & 0xf0) == 0xe0 ? 3
                              : (lead & 0xf8) == 0xf0 ? 4
                                                      : 0;
        // Also refuses a sequence cut short by the end of the input.
        if (length == 0 || i + length > bytes.size())
            return false;

        // The mask keeps the lead's payload bits: 0x7f >> 2 = 0x1f for two bytes, 0x0f for three,
        // 0x07 for four.
        juce::uint32 code = length == 1 ? lead : lead & (0x7fu >> length);
        for (size_t k = 1; k < length; ++k)
            code = (code << 6) | ((juce::uint8)bytes[i + k] & 0x3fu);

        if (code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;

        char written[8]{};
        juce::CharPointer_UTF8 writer (written);
        writer.write ((juce::juce_wchar)code);
        // Catches overlong forms. C1 A1 decodes to 0x61, which the framework writes as one byte,
        // so the lengths differ. Code 0 is written as nothing, so only a one-byte NUL is let
        // through.
        if (std::strlen (written) != length && !(code == 0 && length == 1))
            return false;
        // Catches continuation bytes without the 10 prefix. C3 41 decodes to 0xC1, which
        // re-encodes as C3 81 and does not match.
        if (code != 0 && std::memcmp (written, bytes.data() + i, length) != 0)
            return false;

        i += length;
    }
    return true;
}

std::unique_ptr<juce::XmlElement> parseChunkText (const std::string& bytes)
{
    // Every parse goes through the same binary chunk path the plug-in reads state from.
    const auto block = TestSupport::binaryXmlOfBytes (bytes.data(), bytes.size());
    return SafeXml::parseBinary (block.getData(), block.getSize());
}

// Whatever the check accepts, the framework's tree holds exactly the elements it counted.
void expectAgreement (const std::string& bytes)
{
    const auto xml = parseChunkText (bytes);
    // Refusal is always allowed here; the property only constrains what gets accepted.
    if (xml == nullptr)
        return;

    ASSERT_TRUE (Utf8Text::isValid (bytes.data(), bytes.size()));
    std::vector<StrictXml::CountedElement> counted;
    ASSERT_TRUE (StrictXml::isAcceptable (juce::String::fromUTF8 (bytes.data(), (int)bytes.size()),
                                          SafeXml::maxNestingDepth, SafeXml::maxAttributes, counted));

    // Depth and attribute limits come from SafeXml, so both sides judge against the same bounds.
    const auto read = XmlGenerator::elementsOf (*xml);
    EXPECT_EQ (read, counted) << bytes;
    for (const auto& element : read)
        EXPECT_LE (element.depth, SafeXml::maxNestingDepth);
}
} // namespace

TEST (Utf8Text, agreesWithTheFrameworksEncoderOnRandomBytes)
{
    juce::Random random (20261213);
    const auto& malformed = XmlGenerator::malformedUtf8();
    int valid = 0;

    for (int round = 0; round < 200000; ++round)
    {
        std::string bytes;
        // Zero to four pieces per round, so the empty string is tested too.
        for (int n = random.nextInt (5); --n >= 0;)
        {
            const auto kind = random.nextInt (4);
            if (kind == 0)
                bytes += malformed[(size_t)random.nextInt ((int)malformed.size())];
            else if (kind == 1)
                bytes += (char)random.nextInt ({0x80, 0x100});
            else if (kind == 2)
                bytes += (char)random.nextInt ({1, 0x80});
            else
            {
                char written[8]{};
                juce::CharPointer_UTF8 writer (written);
                // The range starts at 1 and includes surrogates, which encoderAgrees must then
                // reject.
                writer.write ((juce::juce_wchar)random.nextInt ({1, 0x110000}));
                bytes += written;
            }
        }

        const auto expected = encoderAgrees (bytes);
        valid += expected ? 1 : 0;
        ASSERT_EQ (Utf8Text::isValid (bytes.data(), bytes.size()), expected)
            << juce::String::toHexString (bytes.data(), (int)bytes.size());
    }

    // Keeps the mix from being mostly invalid, which would leave the valid path barely tested.
    EXPECT_GT (valid, 10000);
}

TEST (Utf8Text, everyCharacterIsValidAndEverySurrogateIsNot)
{
    // Starts at 1 because code 0 is written as no bytes at all.
    for (juce::juce_wchar c = 1; c <= 0x10ffff; ++c)
    {
        char written[8]{};
        juce::CharPointer_UTF8 writer (written);
        writer.write (c);
        const auto surrogate = c >= 0xd800 && c <= 0xdfff;
        ASSERT_EQ (Utf8Text::isValid (written, std::strlen (written)), !surrogate) << c;
    }
}

TEST (StrictXmlProperties, generatedDocumentsWithinTheLimitsReadAsGenerated)
{
    juce::Random random (20261214);

    for (int round = 0; round < 3000; ++round)
    {
        const auto chainTo = random.nextInt ({1, 41});
        const auto document = XmlGenerator::wellFormed (random, chainTo);
        const auto xml = parseChunkText (document.bytes);

        // A generated document deeper than the limit must be refused whole, not truncated.
        if (document.depth > SafeXml::maxNestingDepth)
        {
            EXPECT_EQ (xml, nullptr) << document.bytes;
            continue;
        }

        ASSERT_NE (xml, nullptr) << document.bytes;
        EXPECT_EQ (XmlGenerator::elementsOf (*xml), document.elements) << document.bytes;
    }
}

TEST (StrictXmlProperties, damagedDocumentsAreRefusedOrReadAsCounted)
{
    juce::Random random (20261215);
    int accepted = 0, refused = 0;

    for (int round = 0; round < 20000; ++round)
    {
        auto bytes = XmlGenerator::wellFormed (random, random.nextInt ({1, 41})).bytes;
        for (int n = random.nextInt ({1, 4}); --n >= 0;)
            bytes = XmlGenerator::damaged (random, bytes);

        // Non-UTF-8 bytes must be refused. Either way, expectAgreement still checks whatever is
        // accepted.
        if (!encoderAgrees (bytes))
        {
            EXPECT_EQ (parseChunkText (bytes), nullptr);
        }

        expectAgreement (bytes);
        (parseChunkText (bytes) != nullptr ? accepted : refused)++;
    }

    // Both counts must be large, so neither outcome is reached only by chance.
    EXPECT_GT (accepted, 1000);
    EXPECT_GT (refused, 1000);
}

TEST (StrictXmlProperties, randomBytesAreRefusedOrReadAsCounted)
{
    juce::Random random (20261216);
    int accepted = 0;

    for (int round = 0; round < 50000; ++round)
    {
        // An unclosed root half the time exercises refusal of incomplete documents.
        auto bytes = "<r>" + XmlGenerator::randomBytes (random, random.nextInt ({1, 12}));
        if (random.nextBool())
            bytes += "</r>";

        if (!encoderAgrees (bytes))
        {
            EXPECT_EQ (parseChunkText (bytes), nullptr) << bytes;
        }

        expectAgreement (bytes);
        accepted += parseChunkText (bytes) != nullptr ? 1 : 0;
    }

    EXPECT_GT (accepted, 100);
}

TEST (StrictXmlProperties, malformedUtf8InsideASectionCannotHideNesting)
{
    // The earlier check took a lead byte before plain ASCII as one character and so skipped a
    // section's end: whatever sequence stands inside, deep nesting behind it stays refused.
    std::string deep;
    // Builds forty nested a elements inside r, which the test expects to be refused.
    for (int i = 0; i < 40; ++i)
        deep = "<a>" + deep + "</a>";

    // The malformed bytes are placed inside CDATA, a comment, an attribute value, or bare, so none
    // of these sections can hide the nesting after it.
    const std::pair<const char*, const char*> sections[]{
        {"<![CDATA[", "]]>"}, {"<!--", "-->"}, {"<x a='", "'/>"}, {"", ""}};

    for (const auto& sequence : XmlGenerator::malformedUtf8())
    {
        for (const auto& [opening, closing] : sections)
        {
            const auto bytes = std::string ("<r>") + opening + sequence + closing + deep + "</r>";
            EXPECT_EQ (parseChunkText (bytes), nullptr) << juce::String::toHexString (bytes.data(), (int)bytes.size());
        }
    }
}
