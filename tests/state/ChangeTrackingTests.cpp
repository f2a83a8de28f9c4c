/*
 * Tests how the processor marks the controls that differ from slot 0's captured baseline as bits
 * of a dirty mask, counting values as equal when they show the same text. It also covers how
 * suppression windows on a 32-bit manual clock hide changes, even across a wrap, and when the
 * change counter moves and messages go out. ManualClock drives time and ChangeMessages collects
 * the messages, so no test waits on real time.
 */
#include "StateTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

using namespace TestSupport;
namespace ids = ParameterIds;

namespace
{
// A processor at its defaults with slot A's baseline captured, the construction's change
// message delivered and every suppression window over.
struct ChangeTracking : ::testing::Test
{
    ManualClock clock{1000000};
    QuarnAudioProcessor processor;
    ChangeMessages messages{processor};

    void SetUp() override
    {
        // Delivers the message queued during construction, then zeroes the tally so that each test
        // counts only its own messages.
        messages.deliver();
        messages.count = 0;
        // Moves 1000 ticks on, past any window opened during construction; the longest window
        // these tests open is 250 ticks.
        clock.advance (1000);
    }

    // Slot 0's mask: each bit is the control's index in trackedParameterIds, for example bit 0 for
    // inGainDb, bit 6 for warm and bit 11 for fx.
    int mask() { return processor.getSlots().getDirtyMask (0); }
    int counter() const { return processor.getStateChangeCount(); }
};
} // namespace

TEST_F (ChangeTracking, aGainChangeCountsOnlyOnceItShowsAsADifferentHundredth)
{
    const auto* gain = processor.getParameterState().getParameter (ids::inGainDb);
    const auto zero = gain->convertTo0to1 (0.0f);
    const auto bit = 0; // inGainDb

    EXPECT_TRUE (ComparisonSlots::valuesDisplayEqual (*gain, bit, zero + 0.004f / 60.0f, zero));
    EXPECT_FALSE (ComparisonSlots::valuesDisplayEqual (*gain, bit, gain->convertTo0to1 (0.01f), zero));
    EXPECT_TRUE (ComparisonSlots::valuesDisplayEqual (*gain, bit, zero - 0.004f / 60.0f, zero)) << "-0.00 reads 0.00";

    // 0.004 dB shows as 0.00, the same text as the baseline, so the mask stays clean; 0.01 dB sets
    // bit 0.
    setParameter (processor, ids::inGainDb, 0.004f);
    EXPECT_EQ (mask(), 0);
    setParameter (processor, ids::inGainDb, 0.01f);
    EXPECT_EQ (mask(), 1);
}

TEST_F (ChangeTracking, highPassSettingsBelowTenHertzAllReadOff)
{
    // 5 Hz shows the same text as the baseline and leaves the mask clean; 12 Hz sets bit 4.
    setParameter (processor, ids::inputHpf, 5.0f);
    EXPECT_EQ (mask(), 0);
    setParameter (processor, ids::inputHpf, 12.0f);
    EXPECT_EQ (mask(), 1 << 4);
}

TEST (ChangeTrackingText, valuesCountAsEqualExactlyWhenTheyShowTheSameText)
{
    // Maps an id to its index in trackedParameterIds, which is its mask bit, or to -1 when the id
    // is not tracked.
    const auto bitOf = [] (const char* id)
    {
        for (size_t i = 0; i < trackedParameterIds.size(); ++i)
            if (juce::String (id) == trackedParameterIds[i])
                return (int)i;
        return -1;
    };

    // id, two values, whether they show alike (OFF at the filter ends, whole numbers for the
    // filters and switches, two decimals for the rest, "-0.00" as "0.00").
    const std::tuple<const char*, float, float, bool> cases[]{
        {ids::inputHpf, 9.49f, 0.0f, true},
        {ids::inputHpf, 9.5f, 10.0f, true},
        {ids::inputHpf, 9.49f, 9.5f, false},
        {ids::inputLpf, 20000.4f, 20000.0f, true},
        {ids::inputLpf, 20000.5f, 20001.0f, true},
        {ids::inputLpf, 20000.4f, 20000.5f, false},
        {ids::warm, 0.6f, 1.0f, true},
        {ids::mode, 0.4f, 0.0f, true},
        {ids::safeLimiterMode, 2.0f, 1.0f, false},
        {ids::inGainDb, -0.001f, 0.0f, true},
        {ids::outGainDb, 1.005f, 1.0f, true},
        {ids::clampCeilDb, -3.25f, -3.254f, true},
        {ids::clampCeilDb, -3.25f, -3.26f, false},
        {ids::releaseMs, 150.0f, 150.004f, true},
        {ids::releaseMs, 150.0f, 150.01f, false},
    };

    for (const auto& [id, a, b, alike] : cases)
        EXPECT_EQ (ComparisonSlots::showsSameValue (bitOf (id), a, b), alike) << id << " " << a << " " << b;
}

TEST_F (ChangeTracking, onlyTheChangeBetweenCleanAndDirtyIsAnnounced)
{
    setParameter (processor, ids::inGainDb, 3.0f);
    setParameter (processor, ids::warm, 1.0f);
    ASSERT_EQ (mask(), 1 | (1 << 6));
    const auto afterDirty = counter();

    // Going from 0x41 to 1 keeps the slot dirty, so the counter stays; 1 to 0 below makes it clean
    // and counts once.
    setParameter (processor, ids::warm, 0.0f);
    EXPECT_EQ (mask(), 1);
    EXPECT_EQ (counter(), afterDirty);

    setParameter (processor, ids::inGainDb, 0.0f);
    EXPECT_EQ (mask(), 0);
    EXPECT_EQ (counter(), afterDirty + 1);
}

TEST_F (ChangeTracking, changesInsideASuppressionWindowAreIgnored)
{
    for (const int window : {80, 250})
    {
        SCOPED_TRACE (window);
        processor.getSlots().suppressChangeTrackingFor (window);
        // One tick before the window ends, the grit change is dropped, although grit now holds 1.
        clock.advance ((juce::uint32)window - 1);
        setParameter (processor, ids::grit, 1.0f);
        EXPECT_EQ (mask(), 0);

        clock.advance (1);
        // Grit goes to 0 first, since it already holds 1; setting 1 again would not be a change.
        setParameter (processor, ids::grit, 0.0f);
        setParameter (processor, ids::grit, 1.0f);
        EXPECT_EQ (mask(), 1 << 10);

        setParameter (processor, ids::grit, 0.0f);
        ASSERT_EQ (mask(), 0);
    }
}

TEST_F (ChangeTracking, theWindowOnlyGrows)
{
    // The shorter, later request does not cut the 250-tick window: it still holds at 200 and has
    // ended at 250.
    processor.getSlots().suppressChangeTrackingFor (250);
    processor.getSlots().suppressChangeTrackingFor (80);
    clock.advance (200);
    EXPECT_TRUE (processor.getSlots().isChangeTrackingSuppressed());
    clock.advance (50);
    EXPECT_FALSE (processor.getSlots().isChangeTrackingSuppressed());
}

TEST_F (ChangeTracking, aWindowOpenedJustBeforeTheCounterWrapsLastsItsFullLength)
{
    // The default window is 250 ticks: 0x80 before the wrap plus 0x70 after is 240, still inside;
    // 0x80 plus 0x7a is 250, over.
    clock.set (0xffffff80u);
    processor.getSlots().suppressChangeTracking();
    clock.set (0xfffffff0u);
    EXPECT_TRUE (processor.getSlots().isChangeTrackingSuppressed());
    clock.set (0x00000070u);
    EXPECT_TRUE (processor.getSlots().isChangeTrackingSuppressed());
    setParameter (processor, ids::fx, 1.0f);
    EXPECT_EQ (mask(), 0);

    clock.set (0x0000007au);
    EXPECT_FALSE (processor.getSlots().isChangeTrackingSuppressed());
}

TEST_F (ChangeTracking, trackingResumesAfterTheCounterWrapsPastAnOldWindow)
{
    clock.set (0xfffff000u);
    processor.getSlots().suppressChangeTracking();
    // 0x1000 plus 5 ticks have passed since the window opened, far past its length, so the fx
    // change sets bit 11.
    clock.set (5);
    EXPECT_FALSE (processor.getSlots().isChangeTrackingSuppressed());
    setParameter (processor, ids::fx, 1.0f);
    EXPECT_EQ (mask(), 1 << 11);

    processor.getSlots().suppressChangeTracking();
    // 249 ticks into a fresh window, fx going back to 0 is dropped, so bit 11 stays.
    clock.advance (249);
    EXPECT_TRUE (processor.getSlots().isChangeTrackingSuppressed());
    setParameter (processor, ids::fx, 0.0f);
    EXPECT_EQ (mask(), 1 << 11);

    // A deadline half the counter's range old is long over.
    clock.advance (0x80000000u);
    EXPECT_FALSE (processor.getSlots().isChangeTrackingSuppressed());
}

TEST_F (ChangeTracking, theBypassNeverTouchesAMask)
{
    setParameter (processor, ids::bypassOn, 1.0f);
    EXPECT_EQ (mask(), 0);
    EXPECT_EQ (processor.getSlots().getDirtyMask (1), 0);
}

TEST_F (ChangeTracking, aSlotWithoutBaselineStaysClean)
{
    // Slot 0 is given empty baseline info: a change and a full recompute both leave it clean and
    // announce nothing.
    processor.getSlots().setSlotInfo (0, "User/Loose", false, false, {});
    setParameter (processor, ids::tube, 1.0f);
    EXPECT_EQ (mask(), 0);

    const auto before = counter();
    processor.getSlots().recomputeDirtyMask (0);
    EXPECT_EQ (mask(), 0);
    EXPECT_EQ (counter(), before);
}

TEST_F (ChangeTracking, recomputingFindsEveryDifferingControlAndAnnouncesAChange)
{
    // Under suppression, both changes leave the mask at 0; the recompute compares every control,
    // sets bits 2 and 14 and counts once.
    processor.getSlots().suppressChangeTracking();
    setParameter (processor, ids::outGainDb, -6.0f);
    setParameter (processor, ids::clampLinkMode, 1.0f);
    EXPECT_EQ (mask(), 0);

    const auto before = counter();
    processor.getSlots().recomputeDirtyMask (0);
    EXPECT_EQ (mask(), (1 << 2) | (1 << 14));
    EXPECT_EQ (counter(), before + 1);

    processor.getSlots().recomputeDirtyMask (0);
    EXPECT_EQ (counter(), before + 1) << "an unchanged mask is not announced";
}

TEST_F (ChangeTracking, capturingABaselineAlwaysAnnounces)
{
    const auto before = counter();
    // Each capture counts, even the second over an unchanged baseline, yet the two share one
    // message.
    processor.getSlots().captureBaseline (0);
    processor.getSlots().captureBaseline (0);
    EXPECT_EQ (counter(), before + 2);
    EXPECT_EQ (messages.deliver(), 1);
}

TEST_F (ChangeTracking, aBurstOfAutomationOnTheAudioThreadSendsOneMessage)
{
    // Each switch of Warm turns the slot dirty or clean again: every one is announced.
    const auto before = counter();
    std::thread audio (
        [this]
        {
            for (int i = 0; i < 10; ++i)
                setParameter (processor, ids::warm, i % 2 == 0 ? 1.0f : 0.0f);
        });
    audio.join();

    EXPECT_EQ (counter(), before + 10);
    // deliver() returns the running total since SetUp, so a repeated 1 means nothing new was
    // queued.
    EXPECT_EQ (messages.deliver(), 1);
    EXPECT_EQ (messages.deliver(), 1) << "nothing further is pending";

    setParameter (processor, ids::warm, 1.0f);
    EXPECT_EQ (messages.deliver(), 2) << "the next burst sends the next message";
}
