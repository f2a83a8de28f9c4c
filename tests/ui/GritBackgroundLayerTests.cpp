#include "WidgetTestSupport.h"

#include "ui/controls/GritBackgroundLayer.h"
#include "ui/look/UiPalette.h"

namespace
{
struct GritLayerTest : ::testing::Test
{
    GritLayerTest() { layer.setBounds (0, 0, 80, 48); }

    // One timer tick, 16 ms after the last.
    void step (juce::uint32 ms = 16)
    {
        ScopedUiTestClock::advance (ms);
        layer.timerCallback();
    }

    ScopedUiTestClock clock{20000};
    GritBackgroundLayer layer;
};

juce::Image flat (juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, 160, 96, true, juce::SoftwareImageType());
    image.clear (image.getBounds(), colour);
    return image;
}
} // namespace

TEST_F (GritLayerTest, isOpaqueAndLetsEveryClickThrough)
{
    EXPECT_TRUE (layer.isOpaque());
    bool self = true, children = true;
    layer.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
}

TEST_F (GritLayerTest, fadesTheGritFaceInLinearlyOver150Ms)
{
    layer.setGritVisible (true, true);
    EXPECT_TRUE (layer.isTimerRunning());
    EXPECT_EQ (layer.getTimerInterval(), 16);

    for (int ms = 16; ms < 150; ms += 16)
    {
        step();
        EXPECT_NEAR (layer.getGritOpacity(), (float)ms / 150.0f, 1e-5f) << ms;
    }

    step();
    EXPECT_FLOAT_EQ (layer.getGritOpacity(), 1.0f);
    EXPECT_FALSE (layer.isTimerRunning());
}

TEST_F (GritLayerTest, gritSwitchedOnAndOffWithinOneTickEndsHidden)
{
    layer.setGritVisible (true, true);
    layer.setGritVisible (false, true);

    for (int n = 0; n < 12; ++n)
    {
        step();
        EXPECT_FLOAT_EQ (layer.getGritOpacity(), 0.0f) << n;
    }

    EXPECT_FALSE (layer.isTimerRunning());
}

TEST_F (GritLayerTest, gritSwitchedOffAndOnWithinOneTickEndsShown)
{
    layer.setGritVisible (true, false);
    layer.setGritVisible (false, true);
    layer.setGritVisible (true, true);
    step (150);

    EXPECT_FLOAT_EQ (layer.getGritOpacity(), 1.0f);
    EXPECT_FALSE (layer.isTimerRunning());
}

TEST_F (GritLayerTest, askingForTheStateItIsInOrHeadingForStartsNothing)
{
    layer.setGritVisible (true, false);
    layer.setGritVisible (true, true);
    EXPECT_FALSE (layer.isTimerRunning());

    layer.setGritVisible (false, true);
    step (75);
    layer.setGritVisible (false, true);
    step (75);
    EXPECT_FLOAT_EQ (layer.getGritOpacity(), 0.0f) << "the repeated call did not restart the fade";
}

TEST_F (GritLayerTest, aReversalMidwayFadesBackFromTheOpacityReached)
{
    layer.setGritVisible (true, false);
    layer.setGritVisible (false, true);
    step (75);
    ASSERT_NEAR (layer.getGritOpacity(), 0.5f, 1e-5f);

    layer.setGritVisible (true, true);
    step (75);
    EXPECT_NEAR (layer.getGritOpacity(), 0.75f, 1e-5f);
    step (75);
    EXPECT_FLOAT_EQ (layer.getGritOpacity(), 1.0f);
}

TEST_F (GritLayerTest, settingWithoutAnimationStopsARunningFadeAtTheEndState)
{
    layer.setGritVisible (true, true);
    step (75);
    layer.setGritVisible (false, false);
    EXPECT_FALSE (layer.isTimerRunning());
    EXPECT_FLOAT_EQ (layer.getGritOpacity(), 0.0f);
}

TEST_F (GritLayerTest, paintsThePlainFaceAndTheGritFaceOverItAtItsOpacity)
{
    const auto plain = juce::Colour (0xffe0e0e0), grit = juce::Colour (0xff202020);
    const auto centre = [this] { return WidgetTest::paint (layer).getPixelAt (40, 24); };

    EXPECT_TRUE (WidgetTest::near (centre(), UiPalette::backgroundDark)) << "no images: a flat dark face";

    layer.setImages (flat (plain), flat (grit));
    EXPECT_TRUE (WidgetTest::near (centre(), plain));

    layer.setGritVisible (true, true);
    step (75);
    EXPECT_TRUE (WidgetTest::near (centre(), plain.interpolatedWith (grit, 0.5f), 2));

    step (75);
    EXPECT_TRUE (WidgetTest::near (centre(), grit));
}
