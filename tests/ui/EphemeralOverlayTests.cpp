/*
 * Drives EphemeralOverlay by calling its timerCallback directly, so each call is one tick of the
 * 16 ms timer, counted as 1/60 s. The tests check alpha against linear rises and falls, repeat
 * counts, a held dim level, reversals and rounded corners. The fixture places a hidden overlay in
 * a 200 x 100 parent, and stored() rounds expected alphas the way a component keeps them.
 */
#include "WidgetTestSupport.h"

#include "ui/controls/BarButton.h"
#include "ui/controls/EphemeralOverlay.h"
#include "ui/look/UiFonts.h"

namespace
{
// The alpha a component keeps for a value: whole 1/255 steps.
float stored (float alpha)
{
    // For example, 0.4 becomes round(102.0) / 255, exactly 102 / 255.
    return (float)juce::roundToInt (alpha * 255.0f) / 255.0f;
}

struct OverlayTest : ::testing::Test
{
    OverlayTest()
    {
        parent.setBounds (0, 0, 200, 100);
        parent.addChildComponent (overlay);
        overlay.setBounds (10, 10, 100, 34);
    }

    // Timer ticks until the overlay hides, at most `limit`.
    int ticksUntilHidden (int limit = 200)
    {
        // Returns the tick, counting from 1, on which the overlay first hides, or -1 if it is
        // still visible after limit ticks.
        for (int n = 1; n <= limit; ++n)
        {
            overlay.timerCallback();
            if (!overlay.isVisible())
                return n;
        }
        return -1;
    }

    juce::Component parent;
    EphemeralOverlay overlay;
};
} // namespace

TEST_F (OverlayTest, startsHiddenTransparentAndDeafToTheMouse)
{
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_EQ (overlay.getAlpha(), 0.0f);
    bool self = true, children = true;
    overlay.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
}

TEST_F (OverlayTest, aFlashRisesLinearlyToItsPeakThenFallsAndHides)
{
    overlay.flash (60, 260, 0.4f, 1);
    EXPECT_TRUE (overlay.isVisible());
    EXPECT_TRUE (overlay.isTimerRunning());
    EXPECT_EQ (overlay.getTimerInterval(), 16);

    // Each tick is 1/60 s: four ticks cover the 60 ms rise, sixteen the 260 ms fall.
    for (int n = 1; n <= 3; ++n)
    {
        overlay.timerCallback();
        // Tick n has run n/60 s of the 0.06 s rise; n = 1 gives 0.4 × 0.278 ≈ 0.111. Tick 4 is
        // past 0.06 s and clamps at the 0.4 peak.
        EXPECT_FLOAT_EQ (overlay.getAlpha(), stored (0.4f * (float)n / 60.0f / 0.06f)) << n;
    }
    overlay.timerCallback();
    EXPECT_FLOAT_EQ (overlay.getAlpha(), stored (0.4f));

    for (int n = 1; n <= 15; ++n)
    {
        overlay.timerCallback();
        // Fall tick n has run n/60 s of 0.26 s. Tick 15, at 0.25 s, still leaves alpha above 0,
        // and tick 16, at 0.267 s, passes the end and hides.
        EXPECT_FLOAT_EQ (overlay.getAlpha(), stored (0.4f * (1.0f - (float)n / 60.0f / 0.26f))) << n;
        EXPECT_TRUE (overlay.isVisible());
    }

    overlay.timerCallback();
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_FALSE (overlay.isTimerRunning());
    EXPECT_EQ (overlay.getAlpha(), 0.0f);
}

TEST_F (OverlayTest, theRepeatCountSetsHowManyFlashesRun)
{
    // 0 repeats runs like 1. Each flash takes 4 + 16 = 20 ticks, so 3 repeats take 60.
    const std::pair<int, int> cases[]{{0, 20}, {1, 20}, {2, 40}, {3, 60}};

    for (const auto& [repeats, ticks] : cases)
    {
        overlay.flash (60, 260, 0.4f, repeats);
        EXPECT_EQ (ticksUntilHidden(), ticks) << repeats << " repeats";
    }
}

TEST_F (OverlayTest, aSecondFlashStartsFromNothingAfterTheFirstFadesOut)
{
    overlay.flash (60, 260, 0.4f, 2);
    for (int n = 0; n < 20; ++n)
        overlay.timerCallback();

    EXPECT_TRUE (overlay.isVisible());
    EXPECT_EQ (overlay.getAlpha(), 0.0f);
    overlay.timerCallback();
    // After the first flash's 20 ticks alpha is 0. The second flash's first tick gives 0.4 ×
    // (1/60) / 0.06 = 0.4 / 3.6.
    EXPECT_FLOAT_EQ (overlay.getAlpha(), stored (0.4f / 3.6f));
}

TEST_F (OverlayTest, zeroLengthFadesCompleteInOneTickEach)
{
    // With zero lengths, one tick jumps to the peak and the next hides the overlay.
    overlay.flash (0, 0, 0.5f, 1);
    overlay.timerCallback();
    EXPECT_FLOAT_EQ (overlay.getAlpha(), stored (0.5f));
    EXPECT_TRUE (overlay.isVisible());
    overlay.timerCallback();
    EXPECT_FALSE (overlay.isVisible());
}

TEST_F (OverlayTest, theDimmerFadesInAndHoldsThenFadesOutAndHides)
{
    overlay.setFillColour (juce::Colours::black);
    overlay.fadeInAndHold (150, 0.8f);

    // 150 ms at 1/60 s per tick is 9 ticks. After 8 ticks alpha is still rising, and by 10 it
    // holds at 0.8 with the timer stopped.
    for (int n = 0; n < 8; ++n)
        overlay.timerCallback();
    EXPECT_LT (overlay.getAlpha(), 0.8f);
    overlay.timerCallback();
    overlay.timerCallback();
    EXPECT_FLOAT_EQ (overlay.getAlpha(), stored (0.8f));
    EXPECT_FALSE (overlay.isTimerRunning());
    EXPECT_TRUE (overlay.isVisible());

    overlay.fadeOut (150);
    EXPECT_TRUE (overlay.isTimerRunning());
    const auto ticks = ticksUntilHidden();
    // The 150 ms fade-out from 0.8 is allowed to end on tick 9 or 10.
    EXPECT_GE (ticks, 9);
    EXPECT_LE (ticks, 10);
}

TEST_F (OverlayTest, holdingDuringAFadeOutRisesFromTheAlphaReachedAndStaysAtThePeak)
{
    overlay.fadeInAndHold (0, 0.8f);
    overlay.timerCallback();
    overlay.fadeOut (150);
    for (int n = 0; n < 5; ++n)
        overlay.timerCallback();
    const auto reached = overlay.getAlpha();
    ASSERT_GT (reached, 0.2f);
    ASSERT_LT (reached, 0.6f);

    // Holding again rises from the alpha already reached rather than from 0, and it stops at 0.8.
    overlay.fadeInAndHold (150, 0.8f);
    overlay.timerCallback();
    EXPECT_GT (overlay.getAlpha(), reached);
    EXPECT_LT (overlay.getAlpha(), 0.8f);

    for (int n = 0; n < 20; ++n)
        overlay.timerCallback();
    EXPECT_FLOAT_EQ (overlay.getAlpha(), stored (0.8f));
    EXPECT_TRUE (overlay.isVisible());
    EXPECT_FALSE (overlay.isTimerRunning());
}

TEST_F (OverlayTest, fadingOutWhatDoesNotShowHidesAtOnceWithoutATimer)
{
    overlay.fadeOut (150);
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_FALSE (overlay.isTimerRunning());

    overlay.setVisible (true);
    // 0.001 × 255 = 0.255 rounds to 0, so this alpha counts as not showing.
    overlay.setAlpha (0.001f);
    overlay.fadeOut (150);
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_FALSE (overlay.isTimerRunning());
    EXPECT_EQ (overlay.getAlpha(), 0.0f);
}

TEST_F (OverlayTest, aFlashComesToTheFrontOfItsParent)
{
    juce::Component sibling;
    parent.addAndMakeVisible (sibling);
    // addChildComponent put the overlay first, before the sibling added later.
    ASSERT_EQ (parent.getIndexOfChildComponent (&overlay), 0);

    overlay.flash (60, 260, 0.4f, 1);
    EXPECT_EQ (parent.getIndexOfChildComponent (&overlay), 1);
}

TEST_F (OverlayTest, takesTheCornersOfTheButtonItFlashesOver)
{
    BarButton previous ("<", UiFonts::medium (15.0f));
    // The flags are topLeft, topRight, bottomLeft, bottomRight, in the order getCorners' fields
    // are passed on below, so only the left corners are rounded.
    previous.setCornerRadius (12.0f, true, false, true, false);

    const auto& c = previous.getCorners();
    overlay.setCornerRadius (c.radius, c.topLeft, c.topRight, c.bottomLeft, c.bottomRight);
    overlay.setFillColour (juce::Colours::white);
    overlay.setBounds (0, 0, 34, 34);

    juce::Image image (juce::Image::ARGB, 34, 34, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    overlay.paint (g);

    // Pixels near the rounded left corners are clear, and those near the square right corners are
    // opaque.
    EXPECT_EQ (image.getPixelAt (1, 1).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (1, 32).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (32, 1).getAlpha(), 255);
    EXPECT_EQ (image.getPixelAt (32, 32).getAlpha(), 255);

    // A zero radius squares every corner, so even pixel (0, 0) is filled.
    overlay.setCornerRadius (0.0f);
    image.clear (image.getBounds());
    overlay.paint (g);
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 255);
}
