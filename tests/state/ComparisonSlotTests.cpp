/*
 * Exercises the A/B comparison slots of QuarnAudioProcessor through getSlots(): switching,
 * copying, resetting, loading stored blocks and presets, and each slot's preset path, baseline and
 * dirty mask. Most tests use the SlotsAB fixture, whose processor starts without the default
 * preset and whose clock is advanced so that change-tracking suppression has ended before each
 * check. Notifications are observed both through getStateChangeCount and through delivered
 * messages, and a refused operation is expected to leave both untouched. The bypass is treated as
 * global: the tests expect no slot operation to move it.
 */
#include "StateTestSupport.h"

#include <gtest/gtest.h>

using namespace TestSupport;
namespace ids = ParameterIds;

namespace
{
// Members are built in declaration order, so the manual clock and WithoutDefaultPreset exist
// before the processor is constructed, and messages binds to a processor that already exists;
// reordering them would construct the processor first.
struct SlotsAB : ::testing::Test
{
    ManualClock clock{5000000};
    WithoutDefaultPreset noDefaultPreset;
    QuarnAudioProcessor processor;
    ChangeMessages messages{processor};

    void SetUp() override { settle(); }

    // Delivers what is pending and lets every suppression window end.
    void settle()
    {
        messages.deliver();
        clock.advance (300);
    }

    float real (const char* id) { return parameterValue (processor, id); }

    juce::MemoryBlock blockOf (int slot)
    {
        juce::MemoryBlock block;
        processor.getSlots().getSlotBlock (slot, block);
        return block;
    }

    // Collects each tracked parameter's default normalised value in trackedParameterIds order, the
    // order slot baselines are compared in, so the result can be matched against getSlotBaseline
    // directly.
    std::vector<float> defaultsNormalised()
    {
        std::vector<float> values;
        for (const auto* id : trackedParameterIds)
            values.push_back (processor.getParameterState().getParameter (id)->getDefaultValue());
        return values;
    }
};
} // namespace

// Without the default preset and before any preparation, the slots are not marked initialised, yet
// both already carry the default path, a clean mask and a baseline of the defaults.
TEST_F (SlotsAB, aNewProcessorWithoutTheDefaultPresetHasTwoCleanSlotsAtTheDefaults)
{
    EXPECT_FALSE (processor.getSlots().areSlotsInitialised());
    EXPECT_TRUE (processor.getSlots().isStateA());
    EXPECT_EQ (processor.getSlots().getActiveSlot(), 0);

    for (int slot : {0, 1})
    {
        EXPECT_EQ (processor.getSlots().getSlotPresetPath (slot), "Factory/Default");
        EXPECT_TRUE (processor.getSlots().slotHasBaseline (slot));
        EXPECT_EQ (processor.getSlots().getDirtyMask (slot), 0);
        EXPECT_EQ (processor.getSlots().getSlotBaseline (slot), defaultsNormalised());
    }
}

// Here the default preset is present: construction loads it into both slots, so the two stored
// blocks are byte-equal and the slots count as initialised at once.
TEST (ComparisonSlotsFromTheDefaultPreset, bothSlotsStartWithTheDefaultPresetAndSlotAActive)
{
    ManualClock clock{1000};
    QuarnAudioProcessor processor;

    EXPECT_TRUE (processor.getSlots().areSlotsInitialised());
    EXPECT_TRUE (processor.getSlots().isStateA());
    EXPECT_TRUE (processor.getSlots().isChangeTrackingSuppressed()) << "loading the preset raised the window";

    juce::MemoryBlock a, b;
    ASSERT_TRUE (processor.getSlots().getSlotBlock (0, a));
    ASSERT_TRUE (processor.getSlots().getSlotBlock (1, b));
    EXPECT_EQ (a, b);

    for (int slot : {0, 1})
    {
        EXPECT_EQ (processor.getSlots().getSlotPresetPath (slot), "Factory/Default");
        EXPECT_EQ (processor.getSlots().getDirtyMask (slot), 0);
        EXPECT_TRUE (processor.getSlots().slotHasBaseline (slot));
    }

    // The preparation finds both slots filled and leaves them.
    clock.advance (300);
    // Warm is changed on A after the window has ended; prepareToPlay must not refill B with it, so
    // B still gives Warm at 0 when switched to.
    setParameter (processor, ParameterIds::warm, 1.0f);
    processor.prepareToPlay (48000.0, 512);
    processor.getSlots().switchToSlotB();
    EXPECT_FLOAT_EQ (parameterValue (processor, ParameterIds::warm), 0.0f);
}

TEST_F (SlotsAB, switchingToTheActiveSlotDoesNothing)
{
    // Switching to the slot that is already active must neither count a state change nor post a
    // message.
    const auto before = processor.getStateChangeCount();
    const auto delivered = messages.count;
    processor.getSlots().switchToSlotA();
    EXPECT_EQ (processor.getStateChangeCount(), before);
    EXPECT_EQ (messages.deliver(), delivered);
}

TEST_F (SlotsAB, aSlotNeverFilledTakesOverTheSoundAndEachSlotKeepsItsOwnSettings)
{
    // Slot B has never been filled (no preparation, no default preset), so switching to it keeps
    // the live sound, input gain +3 dB included, while the path set on B beforehand is kept.
    setParameter (processor, ids::inGainDb, 3.0f);
    processor.getSlots().setSlotPresetPath (1, "User/Bright");
    const auto delivered = messages.deliver();

    processor.getSlots().switchToSlotB();
    EXPECT_FALSE (processor.getSlots().isStateA());
    EXPECT_EQ (processor.getSlots().getActiveSlot(), 1);
    EXPECT_FLOAT_EQ (real (ids::inGainDb), 3.0f);
    EXPECT_EQ (processor.getSlots().getSlotPresetPath (1), "User/Bright");
    // Bit 0 is the input gain, the first tracked parameter: +3 dB differs from B's default
    // baseline, so the mask is exactly 1.
    EXPECT_EQ (processor.getSlots().getDirtyMask (1), 1) << "recomputed against B's own baseline";
    EXPECT_EQ (messages.deliver(), delivered + 1);

    settle();
    setParameter (processor, ids::warm, 1.0f);
    setParameter (processor, ids::inGainDb, -2.0f);

    ReloadProbe reload (processor);
    // Leaving B stores its edits; A's stored block still holds +3 dB with Warm off, so A comes
    // back with its mask again 1 for the input gain, and the reload fades in.
    processor.getSlots().switchToSlotA();
    EXPECT_FLOAT_EQ (real (ids::inGainDb), 3.0f);
    EXPECT_FLOAT_EQ (real (ids::warm), 0.0f);
    EXPECT_EQ (processor.getSlots().getDirtyMask (0), 1);
    EXPECT_TRUE (reload.fadesIn());

    settle();
    processor.getSlots().switchToSlotB();
    // B's edits were stored when it was left, so switching back gives them again.
    EXPECT_FLOAT_EQ (real (ids::inGainDb), -2.0f);
    EXPECT_FLOAT_EQ (real (ids::warm), 1.0f);
}

TEST_F (SlotsAB, theBypassStaysOnThroughSwitchingCopyingAndResetting)
{
    // The bypass is global: switching, copying a stored block whose bypass is off into the active
    // slot, and resetting the active slot each keep the live bypass on, while tube follows the
    // slot contents.
    processor.prepareToPlay (48000.0, 512);
    setParameter (processor, ids::bypassOn, 1.0f);
    setParameter (processor, ids::tube, 1.0f);

    processor.getSlots().switchToSlotB();
    EXPECT_FLOAT_EQ (real (ids::bypassOn), 1.0f);
    processor.getSlots().switchToSlotA();
    EXPECT_FLOAT_EQ (real (ids::bypassOn), 1.0f);

    setParameter (processor, ids::bypassOn, 0.0f);
    processor.getSlots().switchToSlotB(); // the stored A now holds the bypass off...
    setParameter (processor, ids::bypassOn, 1.0f);
    ASSERT_TRUE (processor.getSlots().copySlot (0, 1)); // ...and copying it into the active slot keeps it on
    EXPECT_FLOAT_EQ (real (ids::bypassOn), 1.0f);
    EXPECT_FLOAT_EQ (real (ids::tube), 1.0f);

    // Resetting the active slot returns tube to its default of 0 but leaves the bypass as it is.
    ASSERT_TRUE (processor.getSlots().resetSlotToDefault (1));
    EXPECT_FLOAT_EQ (real (ids::bypassOn), 1.0f);
    EXPECT_FLOAT_EQ (real (ids::tube), 0.0f);
}

TEST_F (SlotsAB, copyingClampsItsSlotIndices)
{
    processor.prepareToPlay (48000.0, 512);
    setParameter (processor, ids::clara, 1.0f);
    const auto before = processor.getStateChangeCount();
    // Copying a slot onto itself succeeds yet changes nothing, so no state change is counted.
    EXPECT_TRUE (processor.getSlots().copySlot (0, 0));
    EXPECT_EQ (processor.getStateChangeCount(), before);

    // Indices are clamped to 0..1: 5 becomes B and -3 becomes A. B was filled by prepareToPlay
    // before Clara was set, so A takes Clara 0 and B's path User/Dark.
    processor.getSlots().setSlotPresetPath (1, "User/Dark");
    ASSERT_TRUE (processor.getSlots().copySlot (5, -3)); // B to A: the active slot takes B's stored settings
    EXPECT_FLOAT_EQ (real (ids::clara), 0.0f);
    EXPECT_EQ (processor.getSlots().getSlotPresetPath (0), "User/Dark");
}

TEST_F (SlotsAB, copyingFromAnEmptyInactiveSlotFailsAndChangesNothing)
{
    setParameter (processor, ids::grit, 1.0f);
    const auto before = processor.getStateChangeCount();

    // B is empty (no preparation, no default preset), so the copy fails; Grit stays at 1 and A's
    // mask keeps Grit's bit, expected here at 1 << 10.
    EXPECT_FALSE (processor.getSlots().copySlot (1, 0));
    EXPECT_FLOAT_EQ (real (ids::grit), 1.0f);
    EXPECT_EQ (processor.getStateChangeCount(), before);
    EXPECT_EQ (processor.getSlots().getDirtyMask (0), 1 << 10);
}

TEST_F (SlotsAB, aCopyCarriesTheDirtyMarkAsOneBitAndTheBaselineFlag)
{
    processor.prepareToPlay (48000.0, 512);
    setParameter (processor, ids::warm, 1.0f);
    setParameter (processor, ids::fx, 1.0f);
    // Warm and Fx both differ from the baseline, yet the copied slot's mask is just 1: the copy
    // marks the target dirty as a whole rather than carrying per-parameter bits, and it takes the
    // source's baseline.
    ASSERT_TRUE (processor.getSlots().copyActiveSlotToOther());
    EXPECT_EQ (processor.getSlots().getDirtyMask (1), 1);
    EXPECT_TRUE (processor.getSlots().slotHasBaseline (1));
    EXPECT_EQ (processor.getSlots().getSlotBaseline (1), processor.getSlots().getSlotBaseline (0));

    // Once A's baseline is recaptured from the live values A is clean, so a copy leaves B's mask
    // at 0.
    processor.getSlots().captureBaseline (0);
    ASSERT_TRUE (processor.getSlots().copySlot (0, 1));
    EXPECT_EQ (processor.getSlots().getDirtyMask (1), 0);

    // A slot given no baseline passes that on: the copy leaves B clean and without a baseline.
    processor.getSlots().setSlotInfo (0, "User/Loose", true, false, {});
    ASSERT_TRUE (processor.getSlots().copySlot (0, 1));
    EXPECT_EQ (processor.getSlots().getDirtyMask (1), 0);
    EXPECT_FALSE (processor.getSlots().slotHasBaseline (1));
}

TEST_F (SlotsAB, slotInfoNamesAnUnnamedSlotAndKeepsBaselinesInRange)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    // A whitespace-only name falls back to Factory/Default. Baseline values are clamped to 0..1,
    // NaN read as 0 and infinity as 1, then padded with zeros to the fifteen tracked parameters:
    // {1.5, -0.2, 0.25, NaN, inf} becomes {1, 0, 0.25, 0, 1, 0, ...}.
    processor.getSlots().setSlotInfo (1, "   ", true, true,
                                      {1.5f, -0.2f, 0.25f, nan, std::numeric_limits<float>::infinity()});

    EXPECT_EQ (processor.getSlots().getSlotPresetPath (1), "Factory/Default");
    const auto values = processor.getSlots().getSlotBaseline (1);
    const std::vector<float> expected{1.0f, 0.0f, 0.25f, 0.0f, 1.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ (values, expected);
    // With a baseline given, the dirty flag alone sets the mask to 1.
    EXPECT_EQ (processor.getSlots().getDirtyMask (1), 1);

    // Surrounding spaces are trimmed from the name, and a clean flag gives mask 0.
    processor.getSlots().setSlotInfo (1, "  User/Trimmed ", true, false, values);
    EXPECT_EQ (processor.getSlots().getSlotPresetPath (1), "User/Trimmed");
    EXPECT_EQ (processor.getSlots().getDirtyMask (1), 0);
}

TEST_F (SlotsAB, resettingTheInactiveSlotStoresTheDefaultsForTheNextSwitch)
{
    // A is stored with output gain at -9 dB when B takes over; resetting the inactive A then
    // rewrites only its stored block, drops its baseline and names it Factory/Default.
    setParameter (processor, ids::outGainDb, -9.0f);
    processor.getSlots().switchToSlotB();
    processor.getSlots().setSlotPresetPath (0, "User/Loud");
    settle();

    ASSERT_TRUE (processor.getSlots().resetSlotToDefault (0));
    EXPECT_FALSE (processor.getSlots().slotHasBaseline (0));
    EXPECT_EQ (processor.getSlots().getDirtyMask (0), 0);
    EXPECT_EQ (processor.getSlots().getSlotPresetPath (0), "Factory/Default");
    EXPECT_FLOAT_EQ (real (ids::outGainDb), -9.0f) << "the active slot is untouched";

    settle();
    // Switching to A loads the stored defaults and, since A had no baseline, captures one from
    // them, so its mask is 0.
    processor.getSlots().switchToSlotA();
    EXPECT_FLOAT_EQ (real (ids::outGainDb), 0.0f);
    EXPECT_TRUE (processor.getSlots().slotHasBaseline (0));
    EXPECT_EQ (processor.getSlots().getSlotBaseline (0), defaultsNormalised());
    EXPECT_EQ (processor.getSlots().getDirtyMask (0), 0);
}

TEST_F (SlotsAB, onlyBlocksOfTheParameterTreeCanBeLoaded)
{
    setParameter (processor, ids::trafo, 1.0f);
    const auto before = processor.getStateChangeCount();

    juce::MemoryBlock foreign;
    juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("QuarnState"), foreign);
    // Only a binary parameter tree is accepted: a chunk whose root is the host-state QuarnState,
    // an empty block and non-XML bytes are each refused without touching live values or the change
    // count, and B stays empty.
    EXPECT_FALSE (processor.getSlots().loadBlockIntoSlot (0, foreign));
    EXPECT_FALSE (processor.getSlots().loadBlockIntoSlot (1, juce::MemoryBlock()));
    EXPECT_FALSE (processor.getSlots().loadBlockIntoSlot (1, juce::MemoryBlock ("garbage", 7)));

    EXPECT_FLOAT_EQ (real (ids::trafo), 1.0f);
    EXPECT_EQ (processor.getStateChangeCount(), before);
    EXPECT_FALSE (ComparisonSlots::isCompatibleStateBlock (blockOf (1)));
}

TEST_F (SlotsAB, aLoadedBlockNeverChangesTheBypassNorSetsANonFiniteValue)
{
    setParameter (processor, ids::inGainDb, 4.0f);
    setParameter (processor, ids::outGainDb, -5.0f);
    // A hand-built tree: bypassOn 1 must be ignored and NaN and infinity skipped, so the gains
    // keep 4 and -5 dB, while mode is applied.
    juce::XmlElement tree ("QuarnParams");
    for (const auto& [id, value] :
         {std::pair{"bypassOn", "1"}, {"inGainDb", "nan"}, {"outGainDb", "inf"}, {"mode", "1"}})
    {
        auto* param = tree.createNewChildElement ("PARAM");
        param->setAttribute ("id", id);
        param->setAttribute ("value", value);
    }
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (tree, block);

    ASSERT_TRUE (processor.getSlots().loadBlockIntoSlot (0, block));
    EXPECT_FLOAT_EQ (real (ids::bypassOn), 0.0f);
    EXPECT_FLOAT_EQ (real (ids::inGainDb), 4.0f);
    EXPECT_FLOAT_EQ (real (ids::outGainDb), -5.0f);
    EXPECT_FLOAT_EQ (real (ids::mode), 1.0f);
    EXPECT_TRUE (std::isfinite (processor.getParameterState().getParameter (ids::inGainDb)->getValue()));
    // Loading a block raises the suppression window, as loading the default preset does.
    EXPECT_TRUE (processor.getSlots().isChangeTrackingSuppressed());

    // The stored block holds no bypass either.
    processor.getSlots().switchToSlotB();
    EXPECT_FALSE (blockOf (0).toString().contains ("bypassOn"));
}

TEST_F (SlotsAB, theFirstPreparationFillsTheEmptyInactiveSlotOnce)
{
    // No preparation yet, so B holds no compatible block.
    setParameter (processor, ids::releaseMs, 400.0f);
    EXPECT_FALSE (ComparisonSlots::isCompatibleStateBlock (blockOf (1)));

    // The first prepareToPlay stores the live sound, release 400 ms, into the empty B; the second
    // finds B filled and leaves it, so release 900 ms never reaches B.
    processor.prepareToPlay (44100.0, 256);
    EXPECT_TRUE (processor.getSlots().areSlotsInitialised());
    const auto filled = blockOf (1);
    EXPECT_TRUE (ComparisonSlots::isCompatibleStateBlock (filled));

    setParameter (processor, ids::releaseMs, 900.0f);
    processor.prepareToPlay (44100.0, 256);
    EXPECT_EQ (blockOf (1), filled);

    processor.getSlots().switchToSlotB();
    EXPECT_NEAR (real (ids::releaseMs), 400.0f, 0.5f);
}

TEST_F (SlotsAB, loadingAPresetRecordsItsNameAndAFreshBaseline)
{
    setParameter (processor, ids::warm, 1.0f);
    ASSERT_NE (processor.getSlots().getDirtyMask (0), 0);
    ReloadProbe reload (processor);

    const auto before = processor.getStateChangeCount();
    // The path is trimmed, a baseline is taken from the live values so the mask clears, the change
    // fades in and two state changes are counted.
    processor.getSlots().markPresetLoaded (0, " Factory/Warm ");
    EXPECT_EQ (processor.getSlots().getSlotPresetPath (0), "Factory/Warm");
    EXPECT_EQ (processor.getSlots().getDirtyMask (0), 0);
    EXPECT_TRUE (reload.fadesIn());
    EXPECT_EQ (processor.getStateChangeCount(), before + 2);

    // Trimmed, this equals the stored path, so nothing is announced; an empty path, unlike
    // setSlotInfo's blank name, is kept empty and announced.
    processor.getSlots().setSlotPresetPath (0, "Factory/Warm ");
    EXPECT_EQ (processor.getStateChangeCount(), before + 2) << "an unchanged name is not announced";
    processor.getSlots().setSlotPresetPath (0, "");
    EXPECT_EQ (processor.getSlots().getSlotPresetPath (0), "");
    EXPECT_EQ (processor.getStateChangeCount(), before + 3);
}

TEST_F (SlotsAB, aSlotWithoutBaselineGetsANameAndABaselineWhenSwitchedTo)
{
    processor.prepareToPlay (48000.0, 512);
    // B is marked as having no baseline and then given an empty path; switching to it captures a
    // baseline and, with no default preset to name it after, takes the first preset the store
    // lists.
    processor.getSlots().setSlotInfo (1, "x", false, false, {});
    processor.getSlots().setSlotPresetPath (1, "");

    processor.getSlots().switchToSlotB();
    EXPECT_TRUE (processor.getSlots().slotHasBaseline (1));
    const auto listed = processor.getPresetStore()->listPresets();
    ASSERT_FALSE (listed.isEmpty());
    EXPECT_FALSE (listed.contains ("Factory/Default"));
    EXPECT_EQ (processor.getSlots().getSlotPresetPath (1), listed[0])
        << "without a default preset, the first listed one";
    EXPECT_EQ (processor.getSlots().getDirtyMask (1), 0);
}

TEST_F (SlotsAB, aPresetThatDoesNotLoadChangesNothingAndIsNotMarkedLoaded)
{
    auto& slots = processor.getSlots();
    const auto userFolder = processor.getPresetStore()->getUserFolder();
    // One user preset is truncated XML and one has a foreign root, and User/Missing has no file;
    // applying each must fail and leave path, mask, live input gain and change count as they were.
    userFolder.getChildFile ("Broken.tam").replaceWithText ("<QuarnParams><PARAM id=\"inGainDb\"");
    userFolder.getChildFile ("Foreign.tam").replaceWithText ("<Other/>");

    setParameter (processor, ids::inGainDb, 4.0f);
    settle();
    ASSERT_NE (slots.getDirtyMask (0), 0);

    for (const auto* name : {"User/Broken", "User/Foreign", "User/Missing"})
    {
        SCOPED_TRACE (name);
        const auto changes = processor.getStateChangeCount();
        EXPECT_FALSE (slots.applyPresetToActiveSlot (name));
        EXPECT_EQ (slots.getSlotPresetPath (0), "Factory/Default");
        EXPECT_NE (slots.getDirtyMask (0), 0);
        EXPECT_EQ (real (ids::inGainDb), 4.0f);
        EXPECT_EQ (processor.getStateChangeCount(), changes);
    }
}
