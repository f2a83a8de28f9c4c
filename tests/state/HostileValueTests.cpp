#include "StateTestSupport.h"
#include "XmlGenerator.h"
#include "state/SafeXml.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

using namespace TestSupport;
namespace ids = ParameterIds;

// Parameter values with junk after the number, or no usable number at all, from every reader:
// the older chunk, a slot block, a preset file. Only the number counts, and what is saved
// afterwards holds the number alone.
namespace
{
struct HostileValue : ::testing::Test
{
    QuarnAudioProcessor target;

    void SetUp() override { setParameter (target, ids::inGainDb, 5.0f); }

    // The ways a value reaches the live parameters.
    std::vector<std::pair<const char*, std::function<void (const juce::String&)>>> readers()
    {
        return {
            {"older chunk",
             [this] (const juce::String& value) {
                 restore (target, binaryOf (paramTree ({{"inGainDb", value.toRawUTF8()}})));
             }},
            {"slot block",
             [this] (const juce::String& value) {
                 target.getSlots().loadBlockIntoSlot (0, binaryOf (paramTree ({{"inGainDb", value.toRawUTF8()}})));
             }},
            {"preset file",
             [this] (const juce::String& value)
             {
                 auto& store = *target.getPresetStore();
                 const auto file = store.getUserFolder().getChildFile ("Value.tam");
                 ASSERT_TRUE (file.replaceWithText (paramTree ({{"inGainDb", value.toRawUTF8()}}).toString()));
                 store.loadPresetFile (file.getFullPathName());
                 file.deleteFile();
             }},
        };
    }
};
} // namespace

TEST_F (HostileValue, junkAfterANumberKeepsTheNumberAndNeverTheText)
{
    juce::Random random (20261219);
    const char* const junk[]{"\"", "<", "&", "x", "\xc3\xa9", " ", "]]>", "'"};

    for (const auto& [what, read] : readers())
    {
        SCOPED_TRACE (what);

        for (int round = 0; round < 12; ++round)
        {
            juce::String value ("6");
            for (int n = random.nextInt ({1, 50000}); --n >= 0;)
                value << junk[random.nextInt ((int)std::size (junk))];

            setParameter (target, ids::inGainDb, 5.0f);
            read (value);
            ASSERT_FLOAT_EQ (parameterValue (target, ids::inGainDb), 6.0f);

            // The next save holds the number alone, so it stays far below every limit and
            // reopens with the same value.
            const auto saved = save (target);
            EXPECT_LT (saved.getSize(), 8192u);
            QuarnAudioProcessor reopened;
            restore (reopened, saved);
            EXPECT_FLOAT_EQ (parameterValue (reopened, ids::inGainDb), 6.0f);
            EXPECT_EQ (save (reopened), saved);
        }
    }
}

TEST_F (HostileValue, aValueThatIsNoFiniteNumberKeepsTheLiveValue)
{
    for (const auto& [what, read] : readers())
    {
        for (const auto* value :
             {"1e4294967297", "-1e4294967297", "1e309", "nan", "inf", "-infinity", "abc", "", "--1"})
        {
            SCOPED_TRACE (juce::String (what) + ": " + value);
            setParameter (target, ids::inGainDb, 5.0f);
            read (value);
            EXPECT_FLOAT_EQ (parameterValue (target, ids::inGainDb), 5.0f);
        }

        // A finite number outside the range is limited to it.
        read ("1e300");
        EXPECT_FLOAT_EQ (parameterValue (target, ids::inGainDb), 30.0f) << what;
    }
}

TEST_F (HostileValue, integerAttributesOfTheChunkHoldAtTheIntRange)
{
    const auto chunk = [&] (const char* shortcuts, const char* bypass, const char* mask)
    {
        const auto saved = save (target);
        auto state = *juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int)saved.getSize());
        state.setAttribute ("uiShortcutsEnabled", shortcuts);
        state.setAttribute ("globalBypassOn", bypass);
        state.setAttribute ("dirtyMaskA", mask);
        return binaryOf (state);
    };

    restore (target, chunk ("99999999999999999999", "-2147483648", "-2147483648"));
    EXPECT_TRUE (target.areShortcutsEnabled());
    EXPECT_GT (parameterValue (target, ids::bypassOn), 0.5f);

    restore (target, chunk ("4294967296", "0", "2147483648"));
    EXPECT_TRUE (target.areShortcutsEnabled()) << "a number too large is still not zero";
    EXPECT_LT (parameterValue (target, ids::bypassOn), 0.5f);
}

// Linux allows any bytes in a file name, so a preset's name need not be UTF-8. Such a name is
// never listed, so it cannot reach a slot or the saved chunk: the project reopens with
// everything, names included.
TEST_F (HostileValue, aPresetNameThatIsNotUtf8NeverReachesASlotOrTheChunk)
{
    auto& store = *target.getPresetStore();
    target.getSlots().markPresetLoaded (0, "User/Kept");
    target.getSlots().switchToSlotB();
    setParameter (target, ids::outGainDb, -4.0f);
    target.getSlots().markPresetLoaded (1, "User/Other");

    for (const auto& sequence : XmlGenerator::malformedUtf8())
    {
        SCOPED_TRACE (juce::String::toHexString (sequence.data(), (int)sequence.size()));
        const auto fileName = (store.getUserFolder().getFullPathName().toStdString() + "/Odd " + sequence + ".tam");
        const auto content = paramTree ({{"inGainDb", "5"}}).toString().toStdString();
        {
            std::ofstream file (fileName, std::ios::binary);
            file << content;
        }

        juce::StringArray leftOutIn;
        for (const auto& name : store.listPresets (nullptr, nullptr, &leftOutIn))
            EXPECT_FALSE (name.startsWith ("User/Odd")) << name;
        EXPECT_EQ (leftOutIn, juce::StringArray ("User"));

        const auto saved = save (target);
        ASSERT_NE (SafeXml::parseBinary (saved.getData(), saved.getSize()), nullptr) << "never written unreadable";
        QuarnAudioProcessor reopened;
        restore (reopened, saved);
        EXPECT_FLOAT_EQ (parameterValue (reopened, ids::outGainDb), -4.0f);
        EXPECT_EQ (reopened.getSlots().getActiveSlot(), 1);
        EXPECT_EQ (reopened.getSlots().getSlotPresetPath (0), "User/Kept");
        EXPECT_EQ (reopened.getSlots().getSlotPresetPath (1), "User/Other");

        std::remove (fileName.c_str());
    }
}
