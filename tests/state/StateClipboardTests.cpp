/*
 * Tests StateClipboard between processors built with noPresetStore. A copy takes a slot's state
 * block, preset path and baseline. A paste puts them into either slot of another instance: into
 * the active slot it changes the live parameters at once, into the inactive one it waits until the
 * switch. A copy from a slot with nothing usable returns false and keeps the earlier contents. A
 * paste from empty, foreign or broken contents returns false and leaves the processor's saved
 * state and change count as they were.
 */
#include "StateTestSupport.h"

#include "state/StateClipboard.h"

#include <gtest/gtest.h>

#include <cmath>

// The clipboard for slot states: what a copy takes, what a paste gives, and what it refuses.
using namespace TestSupport;
namespace ids = ParameterIds;

namespace
{
// A parameter's value as a slot block stores it, or NaN when the block has none.
float valueInBlock (const juce::MemoryBlock& block, const char* id)
{
    // getXmlFromBinary gives null for a block it cannot read, which falls through to NaN, so an
    // unreadable block and a missing parameter look alike.
    if (auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int)block.getSize()))
        for (auto* param : xml->getChildIterator())
            if (param->getStringAttribute ("id") == id)
                return (float)param->getDoubleAttribute ("value");

    return std::numeric_limits<float>::quiet_NaN();
}

// Two plug-in instances in one process, as a host runs them, neither touching the preset folder.
struct TwoInstances : ::testing::Test
{
    ManualClock clock{7000000};
    QuarnAudioProcessor source{QuarnAudioProcessor::noPresetStore};
    QuarnAudioProcessor target{QuarnAudioProcessor::noPresetStore};
    // Counts the target's change messages, so a test can tell whether a paste told the editor.
    ChangeMessages targetMessages{target};

    void SetUp() override
    {
        // Both instances are prepared so that slot B is filled; an unprepared processor leaves it
        // empty, as the copy test below relies on.
        source.prepareToPlay (48000.0, 512);
        target.prepareToPlay (48000.0, 512);
        clock.advance (300);
    }

    // Slot A of the source: "User/Bright" loaded at +4 dB with the tube on, then warm switched
    // on, so it is dirty; copied to the clipboard every instance shares.
    void copyADirtyBrightPreset()
    {
        setParameter (source, ids::inGainDb, 4.0f);
        setParameter (source, ids::tube, 1.0f);
        source.getSlots().markPresetLoaded (0, "User/Bright");
        clock.advance (300);
        // Changing warm after markPresetLoaded makes slot A dirty, so the paste has a dirty mark
        // to carry over.
        setParameter (source, ids::warm, 1.0f);
        ASSERT_NE (source.getSlots().getDirtyMask (0), 0);

        ASSERT_TRUE (StateClipboard::getInstance().copyFromSlot (source.getSlots(), 0));
        EXPECT_TRUE (StateClipboard::getInstance().canPaste());
    }
};
} // namespace

TEST_F (TwoInstances, aStatePastedIntoTheActiveSlotOfAnotherInstanceIsHeardWithItsNameBaselineAndMark)
{
    copyADirtyBrightPreset();
    // The bypass is set and its messages delivered before the paste, so the later count rises only
    // through the paste, and the bypass value shows the paste left it alone.
    setParameter (target, ids::bypassOn, 1.0f);
    const auto delivered = targetMessages.deliver();

    ASSERT_TRUE (StateClipboard::getInstance().pasteIntoSlot (target.getSlots(), 0));

    EXPECT_FLOAT_EQ (parameterValue (target, ids::inGainDb), 4.0f);
    EXPECT_FLOAT_EQ (parameterValue (target, ids::tube), 1.0f);
    EXPECT_FLOAT_EQ (parameterValue (target, ids::warm), 1.0f);
    EXPECT_FLOAT_EQ (parameterValue (target, ids::bypassOn), 1.0f) << "the bypass belongs to no slot";
    EXPECT_EQ (target.getSlots().getSlotPresetPath (0), "User/Bright");
    EXPECT_TRUE (target.getSlots().slotHasBaseline (0));
    EXPECT_EQ (target.getSlots().getSlotBaseline (0), source.getSlots().getSlotBaseline (0));
    EXPECT_EQ (target.getSlots().getDirtyMask (0), 1);
    EXPECT_GT (targetMessages.deliver(), delivered) << "the editor hears of it";

    EXPECT_EQ (source.getSlots().getSlotPresetPath (0), "User/Bright") << "the source is left as it was";
}

TEST_F (TwoInstances, aStatePastedIntoTheInactiveSlotWaitsThereUntilTheSwitch)
{
    copyADirtyBrightPreset();

    ASSERT_TRUE (StateClipboard::getInstance().pasteIntoSlot (target.getSlots(), 1));

    EXPECT_FLOAT_EQ (parameterValue (target, ids::inGainDb), 0.0f) << "the live parameters stay";
    EXPECT_EQ (target.getSlots().getSlotPresetPath (0), "Factory/Default");
    EXPECT_EQ (target.getSlots().getSlotPresetPath (1), "User/Bright");
    EXPECT_EQ (target.getSlots().getSlotBaseline (1), source.getSlots().getSlotBaseline (0));
    EXPECT_EQ (target.getSlots().getDirtyMask (1), 1);

    clock.advance (300);
    target.getSlots().switchToSlotB();
    EXPECT_FLOAT_EQ (parameterValue (target, ids::inGainDb), 4.0f);
    EXPECT_FLOAT_EQ (parameterValue (target, ids::tube), 1.0f);
    EXPECT_FLOAT_EQ (parameterValue (target, ids::warm), 1.0f);
    // Before the switch slot B held the copied mask of 1; afterwards only warm's bit, 1 << 6 = 64,
    // is set.
    EXPECT_EQ (target.getSlots().getDirtyMask (1), 1 << 6) << "warm differs from the pasted baseline";
}

TEST_F (TwoInstances, copyingTheActiveSlotTakesTheLiveValuesNotItsLastStoredBlock)
{
    // Switching away and back stores +2 dB in A's block, so the live -5 dB differs from it and the
    // test can tell which one the copy took.
    setParameter (source, ids::inGainDb, 2.0f);
    source.getSlots().switchToSlotB();
    source.getSlots().switchToSlotA(); // A's stored block now holds +2 dB
    clock.advance (300);
    setParameter (source, ids::inGainDb, -5.0f);
    setParameter (source, ids::bypassOn, 1.0f);

    // A local clipboard keeps this test off the instance the other tests share.
    StateClipboard clipboard;
    ASSERT_TRUE (clipboard.copyFromSlot (source.getSlots(), 0));

    const auto block = clipboard.getContents().stateBlock;
    EXPECT_FLOAT_EQ (valueInBlock (block, ids::inGainDb), -5.0f);
    EXPECT_TRUE (std::isnan (valueInBlock (block, ids::bypassOn))) << "a slot block never holds the bypass";
}

TEST_F (TwoInstances, aSlotWithAnEmptyNameIsCopiedAsTheDefaultPreset)
{
    // A name of only spaces is stored as empty, which the copy then names Factory/Default.
    source.getSlots().setSlotPresetPath (1, "   ");
    ASSERT_EQ (source.getSlots().getSlotPresetPath (1), "");

    StateClipboard clipboard;
    ASSERT_TRUE (clipboard.copyFromSlot (source.getSlots(), 7)); // clamped to B
    EXPECT_EQ (clipboard.getContents().presetPath, "Factory/Default");
}

TEST (StateClipboardCopy, aSlotHoldingNothingUsableLeavesTheClipboardAsItWas)
{
    QuarnAudioProcessor processor{QuarnAudioProcessor::noPresetStore}; // unprepared: slot B never filled
    setParameter (processor, ids::clara, 1.0f);

    StateClipboard clipboard;
    // The first copy fills the clipboard so that the failed copy has contents it could overwrite.
    ASSERT_TRUE (clipboard.copyFromSlot (processor.getSlots(), 0));
    const auto before = clipboard.getContents();

    EXPECT_FALSE (clipboard.copyFromSlot (processor.getSlots(), 1));
    const auto after = clipboard.getContents();
    EXPECT_EQ (after.stateBlock, before.stateBlock);
    EXPECT_EQ (after.presetPath, before.presetPath);
    EXPECT_EQ (after.baseline, before.baseline);
    EXPECT_TRUE (clipboard.canPaste());
}

TEST (StateClipboardPaste, anEmptyOrForeignClipboardIsRefusedAndChangesNothing)
{
    ManualClock clock{9000000};
    QuarnAudioProcessor processor{QuarnAudioProcessor::noPresetStore};
    processor.prepareToPlay (48000.0, 512);
    setParameter (processor, ids::fx, 1.0f);
    clock.advance (300);

    juce::MemoryBlock foreignTree, garbage ("garbage", 7);
    juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("QuarnState"), foreignTree);

    // Every block is wrapped with a preset name and baseline, so only the block decides: empty, a
    // QuarnState tree instead of parameters, bytes without binary XML, and cut XML must all be
    // refused.
    const std::pair<const char*, juce::MemoryBlock> blocks[]{
        {"empty", {}},
        {"another tree type", foreignTree},
        {"no binary XML", garbage},
        {"broken XML", binaryXmlOfText ("<QuarnParams><PARAM id=\"fx\"")},
    };

    for (const auto& [what, block] : blocks)
    {
        SCOPED_TRACE (what);
        const StateClipboard clipboard (
            StateClipboard::Contents{block, "User/Foreign", true, true, std::vector<float> (15, 0.5f)});
        EXPECT_FALSE (clipboard.canPaste());

        for (int slot : {0, 1})
        {
            // Comparing the whole saved state and the change count before and after each paste
            // catches even a partial write.
            const auto saved = save (processor);
            const auto changes = processor.getStateChangeCount();

            EXPECT_FALSE (clipboard.pasteIntoSlot (processor.getSlots(), slot));
            EXPECT_EQ (save (processor), saved) << "slot " << slot;
            EXPECT_EQ (processor.getStateChangeCount(), changes);
        }
    }

    // The parameter set before the loop is still 1 after every refused paste.
    EXPECT_FLOAT_EQ (parameterValue (processor, ids::fx), 1.0f);
}
