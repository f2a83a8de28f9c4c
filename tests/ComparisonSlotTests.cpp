/*
 * Checks the two comparison slots A and B, each holding a stored parameter block, a preset path, a
 * baseline and a dirty mask. Switching stores the active slot's block and restores the other's, or
 * lets a slot never filled take over the current sound. Copying, resetting and loading act on
 * whichever slot they name. The bypass is kept out of every stored block, so it survives all of
 * these. Most tests run with the default preset hidden, so the slots start from the parameter
 * defaults and the first preparation fills slot B.
 */
#include "StateTestSupport.h"

#include <gtest/gtest.h>

using namespace StateTest;
namespace ids = ParameterIds;

namespace
{
    struct ComparisonSlots : ::testing::Test
    {
        // The clock and noDefaultPreset are declared before the processor, so both are in place
        // while it is being built.
        ManualClock clock { 5000000 };
        WithoutDefaultPreset noDefaultPreset;
        QuarnAudioProcessor processor;
        ChangeMessages messages { processor };

        void SetUp() override { settle(); }

        // Delivers what is pending and lets every suppression window end.
        void settle()
        {
            messages.deliver();
            // 300 ticks outlast the 250-tick suppression window that switches and loads open.
            clock.advance (300);
        }

        float real (const char* id) { return getReal (processor, id); }

        juce::MemoryBlock blockOf (int slot)
        {
            juce::MemoryBlock block;
            processor.getSlotBlock (slot, block);
            return block;
        }

        // Listed in trackedParameterIds order, the same order getSlotBaseline uses, so the two
        // vectors compare element by element.
        std::vector<float> defaultsNormalised()
        {
            std::vector<float> values;
            for (const auto* id : trackedParameterIds)
                values.push_back (processor.valueTreeState.getParameter (id)->getDefaultValue());
            return values;
        }
    };
}

// With no preset to load, both slots get a baseline at the defaults and the path
// "Factory/Default", while areSlotsInitialised still reports false.
TEST_F (ComparisonSlots, aNewProcessorWithoutTheDefaultPresetHasTwoCleanSlotsAtTheDefaults)
{
    EXPECT_FALSE (processor.areSlotsInitialised());
    EXPECT_TRUE (processor.isStateA.load());
    EXPECT_EQ (processor.activeSlot.load(), 0);

    for (int slot : { 0, 1 })
    {
        EXPECT_EQ (processor.getSlotPresetPath (slot), "Factory/Default");
        EXPECT_TRUE (processor.slotHasBaseline (slot));
        EXPECT_EQ (processor.dirtyMask[slot].load(), 0);
        EXPECT_EQ (processor.getSlotBaseline (slot), defaultsNormalised());
    }
}

// Loading the default preset fills both slots with identical blocks during construction.
TEST (ComparisonSlotsFromTheDefaultPreset, bothSlotsStartWithTheDefaultPresetAndSlotAActive)
{
    ManualClock clock { 1000 };
    QuarnAudioProcessor processor;

    EXPECT_TRUE (processor.areSlotsInitialised());
    EXPECT_TRUE (processor.isStateA.load());
    EXPECT_TRUE (processor.isChangeTrackingSuppressed()) << "loading the preset raised the window";

    juce::MemoryBlock a, b;
    ASSERT_TRUE (processor.getSlotBlock (0, a));
    ASSERT_TRUE (processor.getSlotBlock (1, b));
    EXPECT_EQ (a, b);

    for (int slot : { 0, 1 })
    {
        EXPECT_EQ (processor.getSlotPresetPath (slot), "Factory/Default");
        EXPECT_EQ (processor.dirtyMask[slot].load(), 0);
        EXPECT_TRUE (processor.slotHasBaseline (slot));
    }

    // The preparation finds both slots filled and leaves them.
    clock.advance (300);
    // The warm change lands after the slots were filled; the preparation does not refill B, so
    // switching brings back the preset's warm of 0.
    setReal (processor, ParameterIds::warm, 1.0f);
    processor.prepareToPlay (48000.0, 512);
    processor.switchToSlotB();
    EXPECT_FLOAT_EQ (getReal (processor, ParameterIds::warm), 0.0f);
}

// No counter move and no message when the requested slot is already active.
TEST_F (ComparisonSlots, switchingToTheActiveSlotDoesNothing)
{
    const auto before = processor.stateChangeCounter.load();
    const auto delivered = messages.count;
    processor.switchToSlotA();
    EXPECT_EQ (processor.stateChangeCounter.load(), before);
    EXPECT_EQ (messages.deliver(), delivered);
}

// B was never filled, so switching to it keeps the current 3 dB in gain. B's baseline is the
// defaults, so in gain alone sets its mask bit.
TEST_F (ComparisonSlots, aSlotNeverFilledTakesOverTheSoundAndEachSlotKeepsItsOwnSettings)
{
    setReal (processor, ids::inGainDb, 3.0f);
    processor.setSlotPresetPath (1, "User/Bright");
    const auto delivered = messages.deliver();

    processor.switchToSlotB();
    EXPECT_FALSE (processor.isStateA.load());
    EXPECT_EQ (processor.activeSlot.load(), 1);
    EXPECT_FLOAT_EQ (real (ids::inGainDb), 3.0f);
    EXPECT_EQ (processor.getSlotPresetPath (1), "User/Bright");
    EXPECT_EQ (processor.dirtyMask[1].load(), 1) << "recomputed against B's own baseline";
    EXPECT_EQ (messages.deliver(), delivered + 1);

    settle();
    setReal (processor, ids::warm, 1.0f);
    setReal (processor, ids::inGainDb, -2.0f);

    // Switching stores B's edits and restores A's block, and sets stateReloaded.
    processor.switchToSlotA();
    EXPECT_FLOAT_EQ (real (ids::inGainDb), 3.0f);
    EXPECT_FLOAT_EQ (real (ids::warm), 0.0f);
    EXPECT_EQ (processor.dirtyMask[0].load(), 1);
    EXPECT_TRUE (processor.stateReloaded.load());

    settle();
    processor.switchToSlotB();
    EXPECT_FLOAT_EQ (real (ids::inGainDb), -2.0f);
    EXPECT_FLOAT_EQ (real (ids::warm), 1.0f);
}

// Bypass stays out of stored blocks, so it is the current bypass that survives switches, copies
// and resets.
TEST_F (ComparisonSlots, theBypassStaysOnThroughSwitchingCopyingAndResetting)
{
    processor.prepareToPlay (48000.0, 512);
    setReal (processor, ids::bypassOn, 1.0f);
    setReal (processor, ids::tube, 1.0f);

    processor.switchToSlotB();
    EXPECT_FLOAT_EQ (real (ids::bypassOn), 1.0f);
    processor.switchToSlotA();
    EXPECT_FLOAT_EQ (real (ids::bypassOn), 1.0f);

    setReal (processor, ids::bypassOn, 0.0f);
    processor.switchToSlotB();   // the stored A now holds the bypass off...
    setReal (processor, ids::bypassOn, 1.0f);
    ASSERT_TRUE (processor.copySlot (0, 1));   // ...and copying it into the active slot keeps it on
    EXPECT_FLOAT_EQ (real (ids::bypassOn), 1.0f);
    EXPECT_FLOAT_EQ (real (ids::tube), 1.0f);

    // Resetting the active slot returns tube to its default but leaves the bypass on.
    ASSERT_TRUE (processor.resetSlotToDefault (1));
    EXPECT_FLOAT_EQ (real (ids::bypassOn), 1.0f);
    EXPECT_FLOAT_EQ (real (ids::tube), 0.0f);
}

// copySlot(0, 0) reports success but changes nothing, so the counter stays.
TEST_F (ComparisonSlots, copyingClampsItsSlotIndices)
{
    processor.prepareToPlay (48000.0, 512);
    setReal (processor, ids::clara, 1.0f);
    const auto before = processor.stateChangeCounter.load();
    EXPECT_TRUE (processor.copySlot (0, 0));
    EXPECT_EQ (processor.stateChangeCounter.load(), before);

    processor.setSlotPresetPath (1, "User/Dark");
    // Indices clamp to 0 or 1, so 5 and -3 mean B to A. B was filled by the preparation before
    // clara was raised, so A gets clara 0 and B's path.
    ASSERT_TRUE (processor.copySlot (5, -3));   // B to A: the active slot takes B's stored settings
    EXPECT_FLOAT_EQ (real (ids::clara), 0.0f);
    EXPECT_EQ (processor.getSlotPresetPath (0), "User/Dark");
}

// Slot B was never filled, because nothing prepared the processor, so the copy fails and A keeps
// grit and its mask.
TEST_F (ComparisonSlots, copyingFromAnEmptyInactiveSlotFailsAndChangesNothing)
{
    setReal (processor, ids::grit, 1.0f);
    const auto before = processor.stateChangeCounter.load();

    EXPECT_FALSE (processor.copySlot (1, 0));
    EXPECT_FLOAT_EQ (real (ids::grit), 1.0f);
    EXPECT_EQ (processor.stateChangeCounter.load(), before);
    EXPECT_EQ (processor.dirtyMask[0].load(), 1 << 10);
}

// The source mask holds warm's and fx's bits, but the copy records it in the target as 1; the
// baseline goes with it.
TEST_F (ComparisonSlots, aCopyCarriesTheDirtyMarkAsOneBitAndTheBaselineFlag)
{
    processor.prepareToPlay (48000.0, 512);
    setReal (processor, ids::warm, 1.0f);
    setReal (processor, ids::fx, 1.0f);
    ASSERT_TRUE (processor.copyActiveSlotToOther());
    EXPECT_EQ (processor.dirtyMask[1].load(), 1);
    EXPECT_TRUE (processor.slotHasBaseline (1));
    EXPECT_EQ (processor.getSlotBaseline (1), processor.getSlotBaseline (0));

    // After capturing A's baseline, A is clean, so the copy leaves B's mask at 0.
    processor.captureBaseline (0);
    ASSERT_TRUE (processor.copySlot (0, 1));
    EXPECT_EQ (processor.dirtyMask[1].load(), 0);

    // A has no baseline after this, and a copy leaves B without one too.
    processor.setSlotInfo (0, "User/Loose", true, false, {});
    ASSERT_TRUE (processor.copySlot (0, 1));
    EXPECT_EQ (processor.dirtyMask[1].load(), 0);
    EXPECT_FALSE (processor.slotHasBaseline (1));
}

// A blank path becomes "Factory/Default". Baseline values are clamped to 0..1, with NaN as 0 and
// infinity as 1, and a short list is padded with zeros to the 15 tracked controls. The fourth
// argument gives mask 1 when true and 0 when false.
TEST_F (ComparisonSlots, slotInfoNamesAnUnnamedSlotAndKeepsBaselinesInRange)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    processor.setSlotInfo (1, "   ", true, true, { 1.5f, -0.2f, 0.25f, nan, std::numeric_limits<float>::infinity() });

    EXPECT_EQ (processor.getSlotPresetPath (1), "Factory/Default");
    const auto values = processor.getSlotBaseline (1);
    const std::vector<float> expected { 1.0f, 0.0f, 0.25f, 0.0f, 1.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
    EXPECT_EQ (values, expected);
    EXPECT_EQ (processor.dirtyMask[1].load(), 1);

    processor.setSlotInfo (1, "  User/Trimmed ", true, false, values);
    EXPECT_EQ (processor.getSlotPresetPath (1), "User/Trimmed");
    EXPECT_EQ (processor.dirtyMask[1].load(), 0);
}

// Resetting inactive A only marks it: no baseline, a clean mask and the default path. The defaults
// and their baseline arrive when A is switched to.
TEST_F (ComparisonSlots, resettingTheInactiveSlotStoresTheDefaultsForTheNextSwitch)
{
    setReal (processor, ids::outGainDb, -9.0f);
    processor.switchToSlotB();
    processor.setSlotPresetPath (0, "User/Loud");
    settle();

    ASSERT_TRUE (processor.resetSlotToDefault (0));
    EXPECT_FALSE (processor.slotHasBaseline (0));
    EXPECT_EQ (processor.dirtyMask[0].load(), 0);
    EXPECT_EQ (processor.getSlotPresetPath (0), "Factory/Default");
    EXPECT_FLOAT_EQ (real (ids::outGainDb), -9.0f) << "the active slot is untouched";

    settle();
    processor.switchToSlotA();
    EXPECT_FLOAT_EQ (real (ids::outGainDb), 0.0f);
    EXPECT_TRUE (processor.slotHasBaseline (0));
    EXPECT_EQ (processor.getSlotBaseline (0), defaultsNormalised());
    EXPECT_EQ (processor.dirtyMask[0].load(), 0);
}

// The block must decode to the parameter tree; another root tag, an empty block or undecodable
// bytes all fail without any change, and B stays unfilled.
TEST_F (ComparisonSlots, onlyBlocksOfTheParameterTreeCanBeLoaded)
{
    setReal (processor, ids::trafo, 1.0f);
    const auto before = processor.stateChangeCounter.load();

    juce::MemoryBlock foreign;
    juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("QuarnState"), foreign);
    EXPECT_FALSE (processor.loadBlockIntoSlot (0, foreign));
    EXPECT_FALSE (processor.loadBlockIntoSlot (1, juce::MemoryBlock()));
    EXPECT_FALSE (processor.loadBlockIntoSlot (1, juce::MemoryBlock ("garbage", 7)));

    EXPECT_FLOAT_EQ (real (ids::trafo), 1.0f);
    EXPECT_EQ (processor.stateChangeCounter.load(), before);
    EXPECT_FALSE (QuarnAudioProcessor::isCompatibleStateBlock (blockOf (1)));
}

// The loader skips bypassOn and any non-finite value, keeping in gain at 4 dB and out gain at -5
// dB, applies mode, and opens a suppression window.
TEST_F (ComparisonSlots, aLoadedBlockNeverChangesTheBypassNorSetsANonFiniteValue)
{
    setReal (processor, ids::inGainDb, 4.0f);
    setReal (processor, ids::outGainDb, -5.0f);
    juce::XmlElement tree ("QuarnParams");
    for (const auto& [id, value] : { std::pair { "bypassOn", "1" }, { "inGainDb", "nan" }, { "outGainDb", "inf" },
                                     { "mode", "1" } })
    {
        auto* param = tree.createNewChildElement ("PARAM");
        param->setAttribute ("id", id);
        param->setAttribute ("value", value);
    }
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (tree, block);

    ASSERT_TRUE (processor.loadBlockIntoSlot (0, block));
    EXPECT_FLOAT_EQ (real (ids::bypassOn), 0.0f);
    EXPECT_FLOAT_EQ (real (ids::inGainDb), 4.0f);
    EXPECT_FLOAT_EQ (real (ids::outGainDb), -5.0f);
    EXPECT_FLOAT_EQ (real (ids::mode), 1.0f);
    EXPECT_TRUE (std::isfinite (processor.valueTreeState.getParameter (ids::inGainDb)->getValue()));
    EXPECT_TRUE (processor.isChangeTrackingSuppressed());

    // The stored block holds no bypass either.
    processor.switchToSlotB();
    EXPECT_FALSE (blockOf (0).toString().contains ("bypassOn"));
}

// The first preparation stores the current state, with release at 400 ms, into empty B. A later
// preparation leaves B as stored.
TEST_F (ComparisonSlots, theFirstPreparationFillsTheEmptyInactiveSlotOnce)
{
    setReal (processor, ids::releaseMs, 400.0f);
    EXPECT_FALSE (QuarnAudioProcessor::isCompatibleStateBlock (blockOf (1)));

    processor.prepareToPlay (44100.0, 256);
    EXPECT_TRUE (processor.areSlotsInitialised());
    const auto filled = blockOf (1);
    EXPECT_TRUE (QuarnAudioProcessor::isCompatibleStateBlock (filled));

    setReal (processor, ids::releaseMs, 900.0f);
    processor.prepareToPlay (44100.0, 256);
    EXPECT_EQ (blockOf (1), filled);

    processor.switchToSlotB();
    // The stored value comes back through normalised form, hence the tolerance.
    EXPECT_NEAR (real (ids::releaseMs), 400.0f, 0.5f);
}

// The path is trimmed, the mask cleared and stateReloaded set, and the counter moves by two.
TEST_F (ComparisonSlots, loadingAPresetRecordsItsNameAndAFreshBaseline)
{
    setReal (processor, ids::warm, 1.0f);
    ASSERT_NE (processor.dirtyMask[0].load(), 0);
    processor.stateReloaded = false;

    const auto before = processor.stateChangeCounter.load();
    processor.markPresetLoaded (0, " Factory/Warm ");
    EXPECT_EQ (processor.getSlotPresetPath (0), "Factory/Warm");
    EXPECT_EQ (processor.dirtyMask[0].load(), 0);
    EXPECT_TRUE (processor.stateReloaded.load());
    EXPECT_EQ (processor.stateChangeCounter.load(), before + 2);

    processor.setSlotPresetPath (0, "Factory/Warm ");
    EXPECT_EQ (processor.stateChangeCounter.load(), before + 2) << "an unchanged name is not announced";
    // An empty path is kept as empty here, unlike setSlotInfo, and the change is announced.
    processor.setSlotPresetPath (0, "");
    EXPECT_EQ (processor.getSlotPresetPath (0), "");
    EXPECT_EQ (processor.stateChangeCounter.load(), before + 3);
}

// On switching, B gets a baseline and a clean mask, and its empty path is filled in.
TEST_F (ComparisonSlots, aSlotWithoutBaselineGetsANameAndABaselineWhenSwitchedTo)
{
    processor.prepareToPlay (48000.0, 512);
    processor.setSlotInfo (1, "x", false, false, {});
    processor.setSlotPresetPath (1, "");

    processor.switchToSlotB();
    EXPECT_TRUE (processor.slotHasBaseline (1));
    const auto listed = processor.presetStore->listPresets();
    ASSERT_FALSE (listed.isEmpty());
    EXPECT_FALSE (listed.contains ("Factory/Default"));
    EXPECT_EQ (processor.getSlotPresetPath (1), listed[0]) << "without a default preset, the first listed one";
    EXPECT_EQ (processor.dirtyMask[1].load(), 0);
}
