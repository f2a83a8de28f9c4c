#include "StateTestSupport.h"
#include "state/SafeXml.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

namespace
{
juce::String nested (int depth)
{
    return juce::String::repeatedString ("<a>", depth) + juce::String::repeatedString ("</a>", depth);
}
} // namespace

TEST (SafeXml, readsAnOrdinaryPresetDocument)
{
    const auto xml = SafeXml::parse ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                     "<QuarnParams><PARAM id=\"inGainDb\" value=\"-3.5\"/>"
                                     "<!-- a comment with <b> in it --><PARAM id=\"warm\" value=\"1\"/></QuarnParams>");
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("QuarnParams"));
    EXPECT_EQ (xml->getNumChildElements(), 2);
    EXPECT_DOUBLE_EQ (xml->getChildElement (0)->getDoubleAttribute ("value"), -3.5);
}

TEST (SafeXml, refusesDeclarationsOversizedTextAndDeepNesting)
{
    const juce::String bomb =
        "<?xml version=\"1.0\"?><!DOCTYPE q [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
        "<QuarnParams><PARAM id=\"&b;\" value=\"1\"/></QuarnParams>";

    const std::pair<const char*, juce::String> refused[]{
        {"entity bomb", bomb},
        {"doctype in any case", "<!doctype q><QuarnParams/>"},
        {"entity declaration without doctype", "<QuarnParams><!ENTITY x \"y\"/></QuarnParams>"},
        {"external file", "<!DOCTYPE q SYSTEM \"/etc/passwd\"><QuarnParams>&q;</QuarnParams>"},
        {"oversized", "<QuarnParams a=\"" + juce::String::repeatedString ("x", SafeXml::maxTextBytes) + "\"/>"},
        {"nested too deep", nested (SafeXml::maxNestingDepth + 1)},
        {"nesting hidden behind self-closing text", "<a>/>" + nested (SafeXml::maxNestingDepth) + "</a>"},
    };

    for (const auto& [what, text] : refused)
        EXPECT_EQ (SafeXml::parse (text), nullptr) << what;

    EXPECT_NE (SafeXml::parse (nested (SafeXml::maxNestingDepth)), nullptr);
    EXPECT_NE (SafeXml::parse ("<a x=\"/>\"><b/><c></c></a>"), nullptr);
}

TEST (SafeXml, readsTheFrameworksBinaryFormAndRefusesBrokenWrappers)
{
    juce::XmlElement root ("QuarnState");
    root.setAttribute ("isStateA", 1);
    juce::MemoryBlock written;
    juce::AudioProcessor::copyXmlToBinary (root, written);

    const auto read = SafeXml::parseBinary (written.getData(), written.getSize());
    ASSERT_NE (read, nullptr);
    EXPECT_TRUE (read->isEquivalentTo (&root, false));

    auto withLength = [&] (juce::uint32 length)
    {
        auto block = written;
        auto* bytes = static_cast<juce::uint8*> (block.getData());
        for (int i = 0; i < 4; ++i)
            bytes[4 + i] = (juce::uint8) (length >> (8 * i));
        return block;
    };

    auto wrongMagic = written;
    static_cast<char*> (wrongMagic.getData())[0] ^= 1;

    const std::pair<const char*, juce::MemoryBlock> refused[]{
        {"eight bytes", juce::MemoryBlock (written.getData(), 8)},
        {"wrong magic", wrongMagic},
        {"zero length", withLength (0)},
        {"top bit set", withLength (0x80000010u)},
        {"entity bomb inside",
         TestSupport::binaryXmlOfText ("<!DOCTYPE q [<!ENTITY a \"x\">]><QuarnState a=\"&a;\"/>")},
        {"not xml", TestSupport::binaryXmlOfText ("QuarnState")},
    };

    for (const auto& [what, block] : refused)
        EXPECT_EQ (SafeXml::parseBinary (block.getData(), block.getSize()), nullptr) << what;

    EXPECT_EQ (SafeXml::parseBinary (nullptr, 100), nullptr);

    // A stored length beyond the data reads what is there, as the framework does.
    const auto longer = withLength (1000000);
    EXPECT_NE (SafeXml::parseBinary (longer.getData(), longer.getSize()), nullptr);
}

TEST (SafeXml, refusesFilesOverTheSizeCapBeforeReadingThem)
{
    juce::TemporaryFile small, large;
    ASSERT_TRUE (small.getFile().replaceWithText ("<QuarnParams/>"));
    ASSERT_TRUE (large.getFile().replaceWithText ("<QuarnParams a=\"" +
                                                  juce::String::repeatedString ("x", SafeXml::maxTextBytes) + "\"/>"));

    EXPECT_NE (SafeXml::parseFile (small.getFile()), nullptr);
    EXPECT_EQ (SafeXml::parseFile (large.getFile()), nullptr);
    EXPECT_EQ (SafeXml::parseFile (juce::File()), nullptr);
}
