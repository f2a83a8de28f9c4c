/*
 * Checks how the processor marks slot A's controls as differing from the slot's baseline. Each
 * tracked control owns one bit of dirtyMask, and an edit counts only when the control's compare
 * text changes. stateChangeCounter moves only when the mask goes between clean and dirty, when a
 * baseline is captured or when a change is notified, and a burst of moves sends one change
 * message. Suppression windows are timed on a wrapping 32-bit ManualClock, and edits made inside
 * one are ignored. The fixture declares the clock before the processor so it exists when the
 * processor is built.
 */
#include "StateTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

using namespace StateTest;
namespace ids = ParameterIds;

namespace
{
    // A processor at its defaults with slot A's baseline captured, the construction's change
    // message delivered and every suppression window over.
    struct ChangeTracking : ::testing::Test
    {
        // Starts far from the 32-bit wrap, so only the tests that set the clock near it meet
        // wrapping.
        ManualClock clock { 1000000 };
        QuarnAudioProcessor processor;
        ChangeMessages messages { processor };

        void SetUp() override
        {
            messages.deliver();
            messages.count = 0;
            // The construction's suppression window is 250 ticks, so 1000 ticks puts every test
            // outside it.
            clock.advance (1000);
        }

        int mask() const { return processor.dirtyMask[0].load(); }
        int counter() const { return processor.stateChangeCounter.load(); }
    };
}

// The tracker compares controls by their displayed hundredths, not by their raw values.
TEST_F (ChangeTracking, aGainChangeCountsOnlyOnceItShowsAsADifferentHundredth)
{
    auto& tree = processor.valueTreeState;
    const auto* gain = tree.getParameter (ids::inGainDb);
    const auto zero = gain->convertTo0to1 (0.0f);

    EXPECT_TRUE (QuarnAudioProcessor::valuesDisplayEqual (tree, ids::inGainDb, zero + 0.004f / 60.0f, zero));
    EXPECT_FALSE (QuarnAudioProcessor::valuesDisplayEqual (tree, ids::inGainDb, gain->convertTo0to1 (0.01f), zero));
    EXPECT_TRUE (QuarnAudioProcessor::valuesDisplayEqual (tree, ids::inGainDb, zero - 0.004f / 60.0f, zero)) << "-0.00 reads 0.00";

    // 0.004 dB displays as 0.00, the same as the default, so the mask stays clean; 0.01 displays
    // differently and sets bit 0.
    setReal (processor, ids::inGainDb, 0.004f);
    EXPECT_EQ (mask(), 0);
    setReal (processor, ids::inGainDb, 0.01f);
    EXPECT_EQ (mask(), 1);
}

// Any cutoff that displays as OFF matches the default, so 5 Hz leaves the mask clean; 12 Hz sets
// bit 4.
TEST_F (ChangeTracking, highPassSettingsBelowTenHertzAllReadOff)
{
    setReal (processor, ids::inputHpf, 5.0f);
    EXPECT_EQ (mask(), 0);
    setReal (processor, ids::inputHpf, 12.0f);
    EXPECT_EQ (mask(), 1 << 4);
}

TEST (ChangeTrackingText, formatsEachKindOfValueTheWayItIsCompared)
{
    // The high-pass cutoff rounds to whole hertz and reads OFF below 9.5 Hz. The low-pass reads
    // OFF from 20000.5 Hz up. Switches and modes round to integers, and gains and times keep two
    // decimals with no minus sign on zero. 1.005f is stored just below 1.005, so it reads 1.00.
    const std::tuple<const char*, float, const char*> cases[] {
        { ids::inputHpf, 9.49f, "OFF" },     { ids::inputHpf, 9.5f, "10" },      { ids::inputHpf, 0.0f, "OFF" },
        { ids::inputLpf, 20000.4f, "20000" }, { ids::inputLpf, 20000.5f, "OFF" }, { ids::inputLpf, 20001.0f, "OFF" },
        { ids::warm, 0.6f, "1" },            { ids::mode, 0.4f, "0" },            { ids::safeLimiterMode, 2.0f, "2" },
        { ids::inGainDb, -0.001f, "0.00" },  { ids::outGainDb, 1.005f, "1.00" }, { ids::clampCeilDb, -3.25f, "-3.25" },
        { ids::releaseMs, 150.0f, "150.00" },
    };

    for (const auto& [id, value, text] : cases)
        EXPECT_EQ (QuarnAudioProcessor::formatValueForCompare (id, value), text) << id << " " << value;
}

// Raising the mask from 1 to 1|64 or lowering it back to 1 keeps it dirty, so the counter holds;
// only reaching 0 moves it by one.
TEST_F (ChangeTracking, onlyTheChangeBetweenCleanAndDirtyIsAnnounced)
{
    setReal (processor, ids::inGainDb, 3.0f);
    setReal (processor, ids::warm, 1.0f);
    ASSERT_EQ (mask(), 1 | (1 << 6));
    const auto afterDirty = counter();

    setReal (processor, ids::warm, 0.0f);
    EXPECT_EQ (mask(), 1);
    EXPECT_EQ (counter(), afterDirty);

    setReal (processor, ids::inGainDb, 0.0f);
    EXPECT_EQ (mask(), 0);
    EXPECT_EQ (counter(), afterDirty + 1);
}

// Both window lengths behave alike: at window-1 ticks the edit is ignored, and at exactly window
// ticks tracking is back.
TEST_F (ChangeTracking, changesInsideASuppressionWindowAreIgnored)
{
    for (const int window : { 80, 250 })
    {
        SCOPED_TRACE (window);
        processor.suppressChangeTrackingFor (window);
        clock.advance ((juce::uint32) window - 1);
        setReal (processor, ids::grit, 1.0f);
        EXPECT_EQ (mask(), 0);

        clock.advance (1);
        // The ignored edit left grit at 1, so setting 1 again would not be a change; it goes to 0
        // and back to 1 to make one.
        setReal (processor, ids::grit, 0.0f);
        setReal (processor, ids::grit, 1.0f);
        EXPECT_EQ (mask(), 1 << 10);

        setReal (processor, ids::grit, 0.0f);
        ASSERT_EQ (mask(), 0);
    }
}

// A shorter request does not cut a longer window: after 250 then 80, the window still runs to 250.
TEST_F (ChangeTracking, theWindowOnlyGrows)
{
    processor.suppressChangeTrackingFor (250);
    processor.suppressChangeTrackingFor (80);
    clock.advance (200);
    EXPECT_TRUE (processor.isChangeTrackingSuppressed());
    clock.advance (50);
    EXPECT_FALSE (processor.isChangeTrackingSuppressed());
}

// The default window is 250 ticks: opened 128 ticks before the wrap, it holds at 240 ticks (0x70
// after the wrap) and is over at 250 (0x7a).
TEST_F (ChangeTracking, aWindowOpenedJustBeforeTheCounterWrapsLastsItsFullLength)
{
    clock.set (0xffffff80u);
    processor.suppressChangeTracking();
    clock.set (0xfffffff0u);
    EXPECT_TRUE (processor.isChangeTrackingSuppressed());
    clock.set (0x00000070u);
    EXPECT_TRUE (processor.isChangeTrackingSuppressed());
    setReal (processor, ids::fx, 1.0f);
    EXPECT_EQ (mask(), 0);

    clock.set (0x0000007au);
    EXPECT_FALSE (processor.isChangeTrackingSuppressed());
}

// The deadline 0xfffff0fa lies behind a clock that has wrapped to 5, so the wrapped comparison
// sees the window as over.
TEST_F (ChangeTracking, trackingResumesAfterTheCounterWrapsPastAnOldWindow)
{
    clock.set (0xfffff000u);
    processor.suppressChangeTracking();
    clock.set (5);
    EXPECT_FALSE (processor.isChangeTrackingSuppressed());
    setReal (processor, ids::fx, 1.0f);
    EXPECT_EQ (mask(), 1 << 11);

    processor.suppressChangeTracking();
    clock.advance (249);
    EXPECT_TRUE (processor.isChangeTrackingSuppressed());
    setReal (processor, ids::fx, 0.0f);
    EXPECT_EQ (mask(), 1 << 11);

    // A deadline half the counter's range old is long over.
    clock.advance (0x80000000u);
    EXPECT_FALSE (processor.isChangeTrackingSuppressed());
}

// The bypass is not a tracked control, so turning it on dirties neither slot.
TEST_F (ChangeTracking, theBypassNeverTouchesAMask)
{
    setReal (processor, ids::bypassOn, 1.0f);
    EXPECT_EQ (mask(), 0);
    EXPECT_EQ (processor.dirtyMask[1].load(), 0);
}

// Without a baseline there is nothing to compare against: edits leave the mask clean, and a
// recompute clears a forced mask of 5 without moving the counter.
TEST_F (ChangeTracking, aSlotWithoutBaselineStaysClean)
{
    processor.setSlotInfo (0, "User/Loose", false, false, {});
    setReal (processor, ids::tube, 1.0f);
    EXPECT_EQ (mask(), 0);

    processor.dirtyMask[0] = 5;
    const auto before = counter();
    processor.recomputeDirtyMask (0);
    EXPECT_EQ (mask(), 0);
    EXPECT_EQ (counter(), before);
}

// Edits made while suppressed set no bits, but a recompute compares every control with the
// baseline and finds out gain (bit 2) and link mode (bit 14).
TEST_F (ChangeTracking, recomputingFindsEveryDifferingControlAndAnnouncesAChange)
{
    processor.suppressChangeTracking();
    setReal (processor, ids::outGainDb, -6.0f);
    setReal (processor, ids::clampLinkMode, 1.0f);
    EXPECT_EQ (mask(), 0);

    const auto before = counter();
    processor.recomputeDirtyMask (0);
    EXPECT_EQ (mask(), (1 << 2) | (1 << 14));
    EXPECT_EQ (counter(), before + 1);

    processor.recomputeDirtyMask (0);
    EXPECT_EQ (counter(), before + 1) << "an unchanged mask is not announced";
}

// Each capture moves the counter, even an identical second one, yet the two moves are delivered as
// a single message.
TEST_F (ChangeTracking, capturingABaselineAlwaysAnnounces)
{
    const auto before = counter();
    processor.captureBaseline (0);
    processor.captureBaseline (0);
    EXPECT_EQ (counter(), before + 2);
    EXPECT_EQ (messages.deliver(), 1);
}

// The ten notifications come from another thread. Each moves the counter, but only one message is
// pending until it is delivered.
TEST_F (ChangeTracking, aBurstOfNotificationsFromTheAudioThreadSendsOneMessage)
{
    const auto before = counter();
    std::thread audio ([this] {
        for (int i = 0; i < 10; ++i)
            processor.notifyPresetStateChanged();
    });
    audio.join();

    EXPECT_EQ (counter(), before + 10);
    EXPECT_EQ (messages.deliver(), 1);
    EXPECT_EQ (messages.deliver(), 1) << "nothing further is pending";

    processor.notifyPresetStateChanged();
    EXPECT_EQ (messages.deliver(), 2) << "the next burst sends the next message";
}

