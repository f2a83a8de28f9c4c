/*
 * Tests the guarded XML reader on three inputs: text, the framework's binary wrapper and files.
 * Each must yield a tree for ordinary documents and null for DOCTYPE or entity declarations, text
 * over maxTextBytes, nesting past maxNestingDepth, broken wrapper headers, bad UTF-8, an embedded
 * NUL or anything but white space after a closed root. frameworkDepth measures what juce::parseXML
 * builds, so two tests tie the check to the framework. Markup hidden so that the framework still
 * nests it must be refused. Any random token soup that the check accepts must stay within the
 * limit there. Each refusal table pairs a label with its input so a failure names the case.
 */
#include "HostileXml.h"
#include "StateTestSupport.h"
#include "state/SafeXml.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

namespace
{
// Builds depth opening tags followed by as many closing ones, e.g. nested (2) gives
// <a><a></a></a>; the tests call it with maxNestingDepth and one more to probe both sides of the
// limit.
juce::String nested (int depth)
{
    return juce::String::repeatedString ("<a>", depth) + juce::String::repeatedString ("</a>", depth);
}
} // namespace

TEST (SafeXml, readsAnOrdinaryPresetDocument)
{
    // The comment holding <b> must not be taken as markup, so the root still has exactly two
    // children.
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
    // Entity b expands to ten copies of a, the first step of an expansion bomb; the test expects
    // any such declaration to give null rather than an expanded attribute.
    const juce::String bomb =
        "<?xml version=\"1.0\"?><!DOCTYPE q [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
        "<QuarnParams><PARAM id=\"&b;\" value=\"1\"/></QuarnParams>";

    // The oversized case is maxTextBytes of x plus its surrounding markup, so it passes the cap by
    // a few bytes. In the last case the first '/>' is text inside an open <a>, so the real depth
    // is maxNestingDepth + 1; a check that read it as a self-closing tag would count one level too
    // few.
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

    // Exactly maxNestingDepth levels still parses, and a '/>' inside a quoted attribute value is
    // not taken as the end of a tag.
    EXPECT_NE (SafeXml::parse (nested (SafeXml::maxNestingDepth)), nullptr);
    EXPECT_NE (SafeXml::parse ("<a x=\"/>\"><b/><c></c></a>"), nullptr);
}

TEST (SafeXml, readsTheFrameworksBinaryFormAndRefusesBrokenWrappers)
{
    // copyXmlToBinary produces the wrapper the cases below edit: a magic number in bytes 0 to 3, a
    // stored length in bytes 4 to 7, then the text.
    juce::XmlElement root ("QuarnState");
    root.setAttribute ("isStateA", 1);
    juce::MemoryBlock written;
    juce::AudioProcessor::copyXmlToBinary (root, written);

    const auto read = SafeXml::parseBinary (written.getData(), written.getSize());
    ASSERT_NE (read, nullptr);
    EXPECT_TRUE (read->isEquivalentTo (&root, false));

    // Copies the block and overwrites bytes 4 to 7 with length, lowest byte first; e.g. 0x80000010
    // is written as 0x10, 0x00, 0x00, 0x80.
    auto withLength = [&] (juce::uint32 length)
    {
        auto block = written;
        auto* bytes = static_cast<juce::uint8*> (block.getData());
        for (int i = 0; i < 4; ++i)
            bytes[4 + i] = (juce::uint8) (length >> (8 * i));
        return block;
    };

    auto wrongMagic = written;
    // Flipping the low bit of the first byte spoils the magic number while the length and text
    // stay valid.
    static_cast<char*> (wrongMagic.getData())[0] ^= 1;

    // Eight bytes are a header with no text after it; a zero length and a length with its top bit
    // set are refused, and so is a sound wrapper around declarations or around text that is not
    // XML.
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

    // A null pointer is refused even when the size claims there is data.
    EXPECT_EQ (SafeXml::parseBinary (nullptr, 100), nullptr);

    // A stored length beyond the data reads what is there, as the framework does.
    const auto longer = withLength (1000000);
    EXPECT_NE (SafeXml::parseBinary (longer.getData(), longer.getSize()), nullptr);
}

TEST (SafeXml, refusesFilesOverTheSizeCapBeforeReadingThem)
{
    // The large file exceeds maxTextBytes by its markup alone, and a default-constructed
    // juce::File names no file, so both give null.
    juce::TemporaryFile small, large;
    ASSERT_TRUE (small.getFile().replaceWithText ("<QuarnParams/>"));
    ASSERT_TRUE (large.getFile().replaceWithText ("<QuarnParams a=\"" +
                                                  juce::String::repeatedString ("x", SafeXml::maxTextBytes) + "\"/>"));

    EXPECT_NE (SafeXml::parseFile (small.getFile()), nullptr);
    EXPECT_EQ (SafeXml::parseFile (large.getFile()), nullptr);
    EXPECT_EQ (SafeXml::parseFile (juce::File()), nullptr);
}

namespace
{
// How deep the framework's own parser nests a document it accepts (walked without recursion).
int frameworkDepth (const juce::String& text)
{
    // A document the framework refuses counts as depth 0, below any limit.
    const auto xml = juce::parseXML (text);
    if (xml == nullptr)
        return 0;

    int deepest = 0;
    // An explicit stack of element and depth pairs replaces recursion, so measuring a very deep
    // tree cannot itself overflow the stack; the root counts as depth 1.
    std::vector<std::pair<const juce::XmlElement*, int>> pending{{xml.get(), 1}};
    while (!pending.empty())
    {
        const auto [element, depth] = pending.back();
        pending.pop_back();
        deepest = std::max (deepest, depth);
        for (auto* child : element->getChildIterator())
            pending.push_back ({child, depth + 1});
    }
    return deepest;
}
} // namespace

TEST (SafeXml, markupHiddenInsideTagsOrEntitiesCannotWalkAroundTheDepthLimit)
{
    // Each entry names a hidden nesting and a generator called with a root name and a repetition
    // count; 40 repetitions already nest past the limit in the framework, and 40000 makes sure a
    // long repetition is refused too.
    for (const auto& [what, document] : HostileXml::hiddenNestings())
    {
        SCOPED_TRACE (what);

        // The framework itself nests every repetition, so only the check stands between a long
        // repetition and a stack overflow.
        EXPECT_GT (frameworkDepth (document ("r", 40)), SafeXml::maxNestingDepth);
        EXPECT_EQ (SafeXml::parse (document ("r", 40)), nullptr);
        EXPECT_EQ (SafeXml::parse (document ("r", 40000)), nullptr);
    }
}

TEST (SafeXml, whateverTheCheckAcceptsTheFrameworkNestsWithinTheLimit)
{
    // Random pieces of markup, each repeated 40 times: any accepted document must stay within
    // the limit in the framework's parser, however its tokens combine.
    const char* const tokens[]{"<a",   ">",     "/>", "</a>",        "<?",   "?>", "<!--", "-->",       "\"",
                               "'",    "=",     " ",  "b",           "&",    ";",  "#",    "<![CDATA[", "]]>",
                               "&lt;", "&#60;", "<",  "<b x=\"1\">", "</b>", "</", "!",    "x"};
    // A fixed seed makes all 20000 rounds the same on every run, so a failing text printed below
    // can be reproduced.
    juce::Random random (20240611);
    int accepted = 0;

    for (int round = 0; round < 20000; ++round)
    {
        juce::String unit;
        // Each unit joins one to six random tokens, since nextInt with a range excludes its upper
        // end.
        for (int n = random.nextInt ({1, 7}); --n >= 0;)
            unit << tokens[random.nextInt ((int)std::size (tokens))];

        // Forty copies of the unit inside <r> make any unit that opens an element nest forty times
        // over.
        const auto text = "<r>" + juce::String::repeatedString (unit, 40) + "</r>";
        if (SafeXml::parse (text) == nullptr)
            continue;

        ++accepted;
        EXPECT_LE (frameworkDepth (text), SafeXml::maxNestingDepth) << text;
    }

    // Without this a table whose units were all refused would let the loop check nothing.
    EXPECT_GT (accepted, 100) << "the table should reach accepted documents too";
}

TEST (SafeXml, acceptsOnlyAClosedRootWithNothingButWhiteSpaceAfterIt)
{
    // The cut cases trim this from the end: dropping 3 characters leaves "</QuarnPara", dropping 1
    // leaves "</QuarnParams" without its '>'.
    const juce::String whole (
        "<?xml version=\"1.0\"?>\n<QuarnParams a=\"1\">\n  <PARAM id=\"x\" value=\"1\"/>\n</QuarnParams>");

    const std::pair<const char*, juce::String> refused[]{
        {"cut inside the root's start tag", "<QuarnParams a=\"1\""},
        {"cut after the root's name", "<QuarnParams"},
        {"cut inside the closing tag", whole.dropLastCharacters (3)},
        {"closing tag without >", whole.dropLastCharacters (1)},
        {"closing tag of another element", "<QuarnParams></QuarnState>"},
        {"text after the root", whole + "x"},
        {"a second root", whole + "<QuarnParams/>"},
        {"a comment after the root", whole + "<!-- -->"},
        {"an unknown entity", "<QuarnParams a=\"&nbsp;\"/>"},
        {"a character reference to NUL", "<QuarnParams a=\"&#0;\"/>"},
        {"a character reference to a surrogate", "<QuarnParams a=\"&#xD800;\"/>"},
        {"an unterminated comment", "<QuarnParams><!-- </QuarnParams>"},
        {"a processing instruction inside an element, which would hang the framework's parser",
         "<QuarnParams><?pi?>text</QuarnParams>"},
        {"a start tag without a name", "<QuarnParams>< a/></QuarnParams>"},
    };

    for (const auto& [what, text] : refused)
        EXPECT_EQ (SafeXml::parse (text), nullptr) << what;

    // Comments and processing instructions before the root, trailing white space, a character
    // reference above the basic plane, and CDATA or comments whose content looks like tags must
    // all be accepted.
    for (const auto& text : {whole, whole + " \r\n\t", juce::String ("<!-- c --><?pi?> <a b='&amp;&#10;&#x1F600;'/>"),
                             juce::String ("<a><![CDATA[<b><c>]]><!-- <d> -->&lt;g&gt;</a >")})
        EXPECT_NE (SafeXml::parse (text), nullptr) << text;
}

TEST (SafeXml, refusesAnEmbeddedNulAndBytesThatAreNotUtf8)
{
    // Wraps raw bytes in binary form, so the NUL and bad sequences below reach parseBinary as they
    // are.
    const auto text = [] (const char* bytes, size_t size) { return TestSupport::binaryXmlOfBytes (bytes, size); };

    // sizeof minus one drops only the terminating NUL, so the NUL between the tags stays in the
    // data.
    const char nulInside[] = "<QuarnState a=\"1\">\0</QuarnState>";
    // C0 BC is an overlong two-byte encoding of '<'; the literal is split so that the 'a' is not
    // read as part of the hex escape.
    const char overlongLessThan[] = "<QuarnState>\xc0\xbc"
                                    "a></QuarnState>";
    const char loneContinuation[] = "<QuarnState>\xbc"
                                    "a></QuarnState>";
    // E0 opens a three-byte sequence, but the closing quote follows at once.
    const char leadWithoutContinuation[] = "<QuarnState a=\"\xe0\"/>";

    for (const auto& [what, block] :
         {std::pair{"NUL inside", text (nulInside, sizeof (nulInside) - 1)},
          std::pair{"overlong <", text (overlongLessThan, sizeof (overlongLessThan) - 1)},
          std::pair{"lone continuation byte", text (loneContinuation, sizeof (loneContinuation) - 1)},
          std::pair{"lead byte alone", text (leadWithoutContinuation, sizeof (leadWithoutContinuation) - 1)}})
        EXPECT_EQ (SafeXml::parseBinary (block.getData(), block.getSize()), nullptr) << what;

    juce::TemporaryFile file;
    // The same bad bytes must also be refused when parseFile reads them from disk.
    for (const auto& bytes : {juce::MemoryBlock (nulInside, sizeof (nulInside) - 1),
                              juce::MemoryBlock (overlongLessThan, sizeof (overlongLessThan) - 1)})
    {
        ASSERT_TRUE (file.getFile().replaceWithData (bytes.getData(), bytes.getSize()));
        EXPECT_EQ (SafeXml::parseFile (file.getFile()), nullptr);
    }

    // C3 BC is a well-formed two-byte sequence, so valid non-ASCII text still parses.
    const char fine[] = "<QuarnState a=\"\xc3\xbc\"/>";
    const auto ok = text (fine, sizeof (fine) - 1);
    EXPECT_NE (SafeXml::parseBinary (ok.getData(), ok.getSize()), nullptr);
}
