/*
 * Checks that UiClock reads the system counter unless a test clock stands in, that its progress
 * fraction survives the 32-bit counter's wrap, and that smoothstep eases as expected.
 */
#include "UiTestClock.h"

#include "ui/common/Smoothstep.h"

#include <gtest/gtest.h>

TEST (UiClock, readsTheSystemCounterUnlessATestStepsIt)
{
    const auto before = juce::Time::getMillisecondCounter();
    const auto read = UiClock::now();
    // The difference is unsigned, so a reading earlier than before would wrap to a huge number and
    // fail.
    EXPECT_LE (read - before, 1000u);

    ScopedUiTestClock clock (5000);
    EXPECT_EQ (UiClock::now(), 5000u);
    ScopedUiTestClock::advance (16);
    EXPECT_EQ (UiClock::now(), 5016u);
}

TEST (UiClock, measuresProgressAcrossTheCounterWrapAround)
{
    // This is fifty milliseconds before the wrap. Elapsed 75 reads as 25 after wrapping, yet
    // progress must still be 75/150 = 0.5.
    const juce::uint32 start = 0xffffffffu - 49u;
    ScopedUiTestClock clock (start);

    const std::pair<juce::uint32, float> cases[]{{0, 0.0f}, {75, 0.5f}, {150, 1.0f}, {400, 1.0f}};

    for (const auto& [elapsed, expected] : cases)
    {
        ScopedUiTestClock::set (start + elapsed);
        EXPECT_FLOAT_EQ (UiClock::progress (start, 150), expected) << elapsed;
    }

    ScopedUiTestClock::set (start + 10);
    EXPECT_FLOAT_EQ (UiClock::progress (start, 0), 1.0f);
}

TEST (Smoothstep, easesFromZeroToOneThroughTheMiddle)
{
    // 0.25 gives 3·0.0625 − 2·0.015625 = 0.15625.
    const std::pair<float, float> cases[]{{0.0f, 0.0f}, {0.25f, 0.15625f}, {0.5f, 0.5f}, {1.0f, 1.0f}};

    for (const auto& [x, expected] : cases)
        EXPECT_FLOAT_EQ (smoothstep (x), expected) << x;
}
