/*
 * Drives an AnimatedQuarnTextButton with a test clock and checks its fill and text colours at each
 * step of the blend between states. It also checks that the look-and-feel paints the colour the
 * blend reports. The expected colours treat the first plain tick() as the start of a blend and
 * each later plain tick() as 16 ms of it.
 */
#include "WidgetTestSupport.h"

#include "ui/common/Smoothstep.h"
#include "ui/controls/AnimatedQuarnTextButton.h"
#include "ui/look/QuarnButtonLAF.h"
#include "ui/look/UiPalette.h"

namespace
{
using WidgetTest::near;
using WidgetTest::tick;

struct CharacterButtonTest : ::testing::Test
{
    CharacterButtonTest()
    {
        button.setBounds (0, 0, 64, 32);
        button.setVisible (true);
        button.setLookAndFeel (&look);
    }
    // Detaches the look before the members are destroyed, so the button holds no pointer to it
    // while it is being torn down.
    ~CharacterButtonTest() override { button.setLookAndFeel (nullptr); }

    ScopedUiTestClock clock{5000};
    QuarnButtonLAF look;
    AnimatedQuarnTextButton button{"warm"};
};
} // namespace

TEST_F (CharacterButtonTest, startsInItsStateColoursWithoutABlend)
{
    EXPECT_EQ (button.getCurrentFillColour(), UiPalette::controlFill);
    EXPECT_EQ (button.getCurrentTextColour(), UiPalette::textMuted);
    EXPECT_EQ (button.getButtonText(), "warm");

    tick();
    EXPECT_FALSE (button.isBlending());
}

TEST_F (CharacterButtonTest, switchingOnBlendsFillAndTextToPinkAndWhiteOver150Ms)
{
    button.setToggleState (true, juce::dontSendNotification);
    tick();
    EXPECT_TRUE (button.isBlending());
    EXPECT_EQ (button.getCurrentFillColour(), UiPalette::controlFill) << "the blend starts at the first tick";

    // ms runs 16, 32, and so on up to 144: nine ticks inside the 150 ms blend, each compared with
    // the smoothstep of the elapsed fraction. The tick after the loop passes 150 ms and must land
    // exactly on the end colours.
    for (int ms = 16; ms < 150; ms += 16)
    {
        tick();
        const auto s = smoothstep ((float)ms / 150.0f);
        EXPECT_EQ (button.getCurrentFillColour(), UiPalette::controlFill.interpolatedWith (UiPalette::accentPink, s))
            << ms;
        EXPECT_EQ (button.getCurrentTextColour(), UiPalette::textMuted.interpolatedWith (juce::Colours::white, s))
            << ms;
    }

    tick();
    EXPECT_EQ (button.getCurrentFillColour(), UiPalette::accentPink);
    EXPECT_EQ (button.getCurrentTextColour(), juce::Colours::white);
    EXPECT_FALSE (button.isBlending());
}

TEST_F (CharacterButtonTest, pressingAnOnButtonBlendsToWhiteWithPinkText)
{
    button.setToggleState (true, juce::dontSendNotification);
    tick();
    // tick (150) runs a whole blend, so the on colours are settled before the press starts a new
    // one.
    tick (150);
    button.setState (juce::Button::buttonDown);
    tick();
    tick (150);

    EXPECT_EQ (button.getCurrentFillColour(), juce::Colours::white);
    EXPECT_EQ (button.getCurrentTextColour(), UiPalette::accentPink);

    // Turning off while still held down keeps the white fill and changes the text to the dark
    // background colour.
    button.setToggleState (false, juce::dontSendNotification);
    tick();
    tick (150);
    EXPECT_EQ (button.getCurrentFillColour(), juce::Colours::white);
    EXPECT_EQ (button.getCurrentTextColour(), UiPalette::backgroundDark);
}

TEST_F (CharacterButtonTest, aChangeMidwayRestartsFromTheColoursOnScreen)
{
    button.setToggleState (true, juce::dontSendNotification);
    tick();
    tick (75);
    const auto halfway = button.getCurrentFillColour();
    // At 75 of 150 ms the fraction is 0.5, which the smoothstep curve maps to 0.5, so the fill
    // sits at the plain midpoint.
    ASSERT_EQ (halfway, UiPalette::controlFill.interpolatedWith (UiPalette::accentPink, 0.5f));

    button.setToggleState (false, juce::dontSendNotification);
    // The reverse blend starts from halfway rather than from the on colour; its own midpoint is
    // then halfway mixed evenly with controlFill.
    tick();
    EXPECT_EQ (button.getCurrentFillColour(), halfway) << "no jump";
    tick (75);
    EXPECT_EQ (button.getCurrentFillColour(), halfway.interpolatedWith (UiPalette::controlFill, 0.5f));
    tick (75);
    EXPECT_EQ (button.getCurrentFillColour(), UiPalette::controlFill);
}

TEST_F (CharacterButtonTest, theLookPaintsTheBlendedColours)
{
    button.setToggleState (true, juce::dontSendNotification);
    tick();
    tick (75);

    const auto image = WidgetTest::paint (button);
    // Samples a pixel near the left edge at mid-height; near is used rather than equality so
    // rendering rounding is allowed.
    EXPECT_TRUE (near (image.getPixelAt (5, 16), button.getCurrentFillColour()));

    tick (75);
    EXPECT_TRUE (near (WidgetTest::paint (button).getPixelAt (5, 16), UiPalette::accentPink));
}
