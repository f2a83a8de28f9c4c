/*
 * Feeds the preset store files built to break a parser or slip past its checks. Each one must be
 * refused with the live parameter tree's XML text unchanged, or loaded with only its usable values
 * applied. The fixture first gives four parameters known values. Its expectRefused overloads
 * compare the tree before and after a load, taking either a file on disk or text they first write
 * to User/Hostile.tam. Later tests cover non-finite and out-of-range values, and a named pipe that
 * must not block the load.
 */
#include "PresetTestSupport.h"

#include "parameters/ParameterIds.h"
#include "state/SafeXml.h"

#include <sys/stat.h>

namespace ids = ParameterIds;

namespace
{
// Prefixed to the hand-written documents; on its own it also serves as the declaration-only case.
const juce::String header ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n");

// Builds a billion-laughs document. a0 is "1.0" and each of a1 to a9 is ten references to the
// level below, so the single &a9; in warm's value would expand to 10^9 copies of "1.0", about 3
// GB. A loader must refuse the DOCTYPE rather than expand it.
juce::String entityBomb()
{
    juce::String dtd ("<!DOCTYPE QuarnParams [\n  <!ENTITY a0 \"1.0\">\n");

    for (int level = 1; level < 10; ++level)
        dtd << "  <!ENTITY a" << level << " \""
            << juce::String::repeatedString ("&a" + juce::String (level - 1) + ";", 10) << "\">\n";

    return header + dtd + "]>\n<QuarnParams>\n  <PARAM id=\"warm\" value=\"&a9;\"/>\n</QuarnParams>\n";
}

// Returns numBytes pseudo-random bytes; the fixed seed makes every run write the same junk, so a
// failure can be reproduced.
juce::MemoryBlock junk (int numBytes)
{
    juce::MemoryBlock bytes ((size_t)numBytes);
    juce::Random random (1234);

    for (size_t i = 0; i < bytes.getSize(); ++i)
        bytes[i] = (char)random.nextInt (256);

    return bytes;
}
} // namespace

struct HostilePresetTest : PresetStoreTest
{
    // Gives four parameters distinct values before each test, so a load that wrongly reset or
    // applied anything shows up as a change in liveState().
    HostilePresetTest()
    {
        owner.set (ids::warm, 0.0f);
        owner.set (ids::grit, 1.0f);
        owner.set (ids::inGainDb, 3.5f);
        owner.set (ids::releaseMs, 77.0f);
    }

    // The whole parameter tree as XML text, compared before and after a load.
    juce::String liveState() { return owner.tree.copyState().toXmlString(); }

    // The file must be refused and change nothing at all.
    void expectRefused (const juce::File& file, const char* what)
    {
        const auto before = liveState();
        EXPECT_FALSE (store.loadPresetFile (file.getFullPathName())) << what;
        EXPECT_EQ (liveState(), before) << what;
    }

    // Writes the text into the user presets folder under a preset file name, then checks that
    // loading it is refused.
    void expectRefused (const juce::String& text, const char* what)
    {
        expectRefused (writeFile (presetsFolder().getChildFile ("User/Hostile.tam"), text), what);
    }
};

TEST_F (HostilePresetTest, entityDeclarationsAreRefusedWithoutExpansion)
{
    expectRefused (entityBomb(), "entity bomb");
    // Even one harmless internal entity is refused, so the rule is no DTD entities at all, not a
    // limit on how far they expand.
    expectRefused (header + "<!DOCTYPE QuarnParams [<!ENTITY on \"1.0\">]>\n<QuarnParams>\n"
                            "  <PARAM id=\"warm\" value=\"&on;\"/>\n</QuarnParams>\n",
                   "one internal entity");
}

TEST_F (HostilePresetTest, anExternalDocumentTypeIsNeverRead)
{
    // Were this file read, "warm" would switch on.
    const auto dtd = writeFile (home.folder.getChildFile ("elsewhere/secret.dtd"), "<!ENTITY on \"1.0\">");
    // The DTD file exists and would define &on;, so only a loader that never fetches external DTDs
    // leaves warm at 0.
    const auto text = header + "<!DOCTYPE QuarnParams SYSTEM \"" + dtd.getFullPathName() +
                      "\">\n<QuarnParams>\n"
                      "  <PARAM id=\"warm\" value=\"&on;\"/>\n</QuarnParams>\n";

    expectRefused (text, "external DTD");
    // A relative system identifier is refused as well.
    expectRefused (text.replace (dtd.getFullPathName(), "secret.dtd"), "relative external DTD");
    EXPECT_EQ (owner.value (ids::warm), 0.0f);
}

TEST_F (HostilePresetTest, aForeignRootIsRefused)
{
    // A root of the host-state type, or the preset root in another letter case, is not a preset;
    // the root name is matched exactly.
    expectRefused (header + "<QuarnState>\n  <PARAM id=\"warm\" value=\"1.0\"/>\n</QuarnState>\n", "host state root");
    expectRefused (header + "<quarnparams>\n  <PARAM id=\"warm\" value=\"1.0\"/>\n</quarnparams>\n",
                   "other letter case");
    EXPECT_EQ (owner.tree.state.getType().toString(), "QuarnParams");
}

TEST_F (HostilePresetTest, emptyTruncatedAndJunkFilesAreRefused)
{
    const auto file = presetsFolder().getChildFile ("User/Hostile.tam");

    expectRefused (juce::String(), "empty");
    expectRefused (juce::String ("   \r\n\t "), "blanks");
    expectRefused (header, "declaration only");
    expectRefused (header + "<QuarnParams>\n  <PARAM id=\"warm\" value=\"1.0\"/>\n", "truncated");
    expectRefused (juce::String ("not xml at all"), "plain text");

    // Sizes from one byte up to several kilobytes; the same file is overwritten each round.
    for (const auto size : {1, 7, 700, 5000})
    {
        file.replaceWithData (junk (size).getData(), (size_t)size);
        expectRefused (file, "binary junk");
    }

    // sizeof counts the terminator too, so the file holds the NUL inside the document and one more
    // at its end.
    const char withNul[] = "<?xml version=\"1.0\"?>\n<QuarnParams>\0<PARAM id=\"warm\" value=\"1.0\"/></QuarnParams>";
    file.replaceWithData (withNul, sizeof (withNul));
    expectRefused (file, "embedded NUL");
}

TEST_F (HostilePresetTest, oversizedAndDeeplyNestedFilesAreRefused)
{
    // A comment of maxTextBytes one-byte characters pushes the file past the limit even though
    // everything else in it is well formed.
    const auto padding = juce::String ("x").paddedRight ('x', SafeXml::maxTextBytes);
    expectRefused (header + "<QuarnParams>\n  <!-- " + padding +
                       " -->\n  <PARAM id=\"warm\" value=\"1.0\"/>\n</QuarnParams>\n",
                   "oversized");

    juce::String nested;
    // 5000 nested open elements test the depth limit without any size trick.
    for (int i = 0; i < 5000; ++i)
        nested << "<a>";
    expectRefused (header + "<QuarnParams>" + nested + "</QuarnParams>", "deep nesting");
}

TEST_F (HostilePresetTest, valuesThatAreNoFiniteNumbersKeepTheParameterAndTheRestLoads)
{
    // nan, inf and -inf are not finite, 1e999 overflows a float to infinity and clampCeilDb has no
    // value. Each of these keeps its live value while warm and mode still load.
    const auto file = writeFile (presetsFolder().getChildFile ("User/Odd.tam"),
                                 header + "<QuarnParams>\n"
                                          "  <PARAM id=\"inGainDb\" value=\"nan\"/>\n"
                                          "  <PARAM id=\"releaseMs\" value=\"inf\"/>\n"
                                          "  <PARAM id=\"grit\" value=\"-inf\"/>\n"
                                          "  <PARAM id=\"outGainDb\" value=\"1e999\"/>\n"
                                          "  <PARAM id=\"clampCeilDb\"/>\n"
                                          "  <PARAM id=\"warm\" value=\"1.0\"/>\n"
                                          "  <PARAM id=\"mode\" value=\"1\"/>\n"
                                          "</QuarnParams>\n");

    // Set here so the checks below show these were kept, not reset to defaults.
    owner.set (ids::outGainDb, -2.0f);
    owner.set (ids::clampCeilDb, -4.0f);

    ASSERT_TRUE (store.loadPresetFile (file.getFullPathName()));

    EXPECT_NEAR (owner.value (ids::inGainDb), 3.5f, 1.0e-4f);
    EXPECT_NEAR (owner.value (ids::releaseMs), 77.0f, 1.0e-3f);
    EXPECT_EQ (owner.value (ids::grit), 1.0f);
    EXPECT_NEAR (owner.value (ids::outGainDb), -2.0f, 1.0e-4f);
    EXPECT_NEAR (owner.value (ids::clampCeilDb), -4.0f, 1.0e-4f);
    EXPECT_EQ (owner.value (ids::warm), 1.0f);
    EXPECT_EQ (owner.value (ids::mode), 1.0f);

    // No value anywhere in the tree may end up non-finite.
    for (const auto& child : owner.tree.state)
        EXPECT_TRUE (std::isfinite ((float)child.getProperty ("value"))) << child.getProperty ("id").toString();
}

TEST_F (HostilePresetTest, valuesOutsideTheirRangeAreClamped)
{
    // Each number lies outside its range. The expectations below show each clamped to its nearer
    // end: -500 dB to -30, 99999 ms to 2000, -3 to 0, 1e30 to 20001 and safeLimiterMode 7 to 2.
    const auto file = writeFile (presetsFolder().getChildFile ("User/Wide.tam"),
                                 header + "<QuarnParams>\n"
                                          "  <PARAM id=\"inGainDb\" value=\"-500\"/>\n"
                                          "  <PARAM id=\"releaseMs\" value=\"99999\"/>\n"
                                          "  <PARAM id=\"inputHpf\" value=\"-3\"/>\n"
                                          "  <PARAM id=\"inputLpf\" value=\"1e30\"/>\n"
                                          "  <PARAM id=\"safeLimiterMode\" value=\"7\"/>\n"
                                          "  <PARAM id=\"warm\" value=\"junk\"/>\n"
                                          "</QuarnParams>\n");

    // Warm starts on, so a value of "junk" that kept it is told apart from one parsed as 0.
    owner.set (ids::warm, 1.0f);
    ASSERT_TRUE (store.loadPresetFile (file.getFullPathName()));

    EXPECT_EQ (owner.value (ids::inGainDb), -30.0f);
    EXPECT_EQ (owner.value (ids::releaseMs), 2000.0f);
    EXPECT_EQ (owner.value (ids::inputHpf), 0.0f);
    EXPECT_EQ (owner.value (ids::inputLpf), 20001.0f);
    EXPECT_EQ (owner.value (ids::safeLimiterMode), 2.0f);
    EXPECT_EQ (owner.value (ids::warm), 1.0f) << "text without a leading number keeps the live value";
}

TEST_F (HostilePresetTest, aPipeNamedLikeAPresetIsRefusedWithoutWaitingForAWriter)
{
    const auto pipe = presetsFolder().getChildFile ("User/Pipe.tam");
    // A FIFO opened for reading blocks until a writer opens it, so a loader that opened it like a
    // plain file would hang this test instead of failing it.
    ASSERT_EQ (mkfifo (pipe.getFullPathName().toRawUTF8(), 0644), 0);

    expectRefused (pipe, "named pipe");
}
