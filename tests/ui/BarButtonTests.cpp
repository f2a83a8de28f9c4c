/*
 * Tests for BarButton that feed it synthetic mouse events under a fake clock, then check its hover
 * animation, click handling, fill and text colours, corner rounding, hover ring and text area
 * against returned values or pixels of painted images. The fixture builds one visible 100 by 34
 * button under a scoped test clock. Animation tests advance time with tick and compare
 * getHoverAmount with eased, which models a 150 ms smoothstep fade. Each bare tick is counted as
 * 16 ms, as the loops pair them. The ticker client count shows whether the button is still
 * registered for frames.
 */
#include "WidgetTestSupport.h"

#include "ui/common/Smoothstep.h"
#include "ui/controls/BarButton.h"
#include "ui/look/UiFonts.h"
#include "ui/look/UiPalette.h"

#include <cmath>

namespace
{
using WidgetTest::mouse;
using WidgetTest::near;
using WidgetTest::tick;

// Every test gets the same 100 by 34 button, and the text-area tests measure their expected
// rectangles against that width.
struct BarButtonTest : ::testing::Test
{
    BarButtonTest()
    {
        button.setBounds (0, 0, 100, 34);
        button.setVisible (true);
    }

    // Counts registrations on the shared TamUiTicker singleton. The hover tests expect 1 while a
    // fade runs and 0 once it has settled, so a button that stays registered after finishing fails
    // them.
    int tickerClients() const { return TamUiTicker::getInstance()->getNumClients(); }

    // Declared before button, and members initialise in declaration order, so the test clock
    // already exists when the button is constructed.
    ScopedUiTestClock clock{1000};
    BarButton button{"Preset", UiFonts::medium (15.0f)};
};

// Expected hover progress after elapsedMs of a 150 ms fade. Time is clamped to 0..1 before
// smoothstep, so 75 ms gives smoothstep(0.5) and 160 ms gives smoothstep(1).
float eased (float elapsedMs)
{
    return smoothstep (juce::jlimit (0.0f, 1.0f, elapsedMs / 150.0f));
}
} // namespace

// Ten 16 ms ticks cover 16 to 160 ms. The last one passes 150 ms, so eased clamps to full, and the
// button must land exactly on 1 and also leave the ticker.
TEST_F (BarButtonTest, hoverFadesInOver150MsOnTheTickerAndLeavesItWhenDone)
{
    button.mouseEnter (mouse (button));
    EXPECT_EQ (tickerClients(), 1);

    for (int ms = 16; ms <= 160; ms += 16)
    {
        tick();
        // The 1e-5 tolerance means the button must follow the same smoothstep curve on every
        // frame, not just end at the same value.
        EXPECT_NEAR (button.getHoverAmount(), eased ((float)ms), 1e-5f) << ms << " ms";
    }

    EXPECT_FLOAT_EQ (button.getHoverAmount(), 1.0f);
    EXPECT_EQ (tickerClients(), 0);
}

// Three ticks bring the hover to eased(48). After the exit, each value is expected to be that
// reached amount times 1 - eased(t). So the fall starts from where the hover stood yet still takes
// a whole 150 ms, rather than a time shortened in proportion.
TEST_F (BarButtonTest, leavingMidwayFallsFromWhereItStandsBackToRestOverAFull150Ms)
{
    button.mouseEnter (mouse (button));
    tick();
    tick();
    tick();
    const auto reached = button.getHoverAmount();
    ASSERT_NEAR (reached, eased (48.0f), 1e-5f);

    button.mouseExit (mouse (button));

    auto previous = reached;
    // Nine ticks reach 144 ms, still short of 150. Each value must therefore stay strictly above
    // zero and never rise.
    for (int ms = 16; ms <= 144; ms += 16)
    {
        tick();
        const auto now = button.getHoverAmount();
        EXPECT_NEAR (now, reached * (1.0f - eased ((float)ms)), 1e-5f) << ms << " ms after leaving";
        EXPECT_LE (now, previous);
        EXPECT_GT (now, 0.0f);
        previous = now;
    }

    // The tenth tick passes 150 ms. The fall must now land exactly on 0 and release the ticker.
    tick();
    EXPECT_FLOAT_EQ (button.getHoverAmount(), 0.0f);
    EXPECT_EQ (tickerClients(), 0);
}

// While the menuHoverLock property is set, mouseExit leaves the highlight at 1 even after 200 ms.
// After the flag is cleared, animateHoverToRest is expected to fall through a half value at 75 ms
// and reach 0 at 150 ms.
TEST_F (BarButtonTest, theMenuHoverLockKeepsTheHighlightUntilItIsReleasedToRest)
{
    button.mouseEnter (mouse (button));
    tick (200);
    button.getProperties().set ("menuHoverLock", true);
    button.mouseExit (mouse (button));
    tick (200);
    EXPECT_FLOAT_EQ (button.getHoverAmount(), 1.0f);

    button.getProperties().set ("menuHoverLock", false);
    button.animateHoverToRest();
    tick (75);
    EXPECT_NEAR (button.getHoverAmount(), 0.5f, 1e-5f);
    tick (75);
    EXPECT_FLOAT_EQ (button.getHoverAmount(), 0.0f);
}

// Toggling is turned on here, so a stray click would show up as a flipped toggle state. A right
// press and release must call onRightClick once with the right button in the event's modifiers,
// but must neither call onClick nor toggle. A later left click must still click and toggle, which
// shows the swallowed right release left no state behind.
TEST_F (BarButtonTest, aRightClickCallsBackWithoutClickingAndItsReleaseIsSwallowed)
{
    button.setClickingTogglesState (true);
    int clicks = 0, rightClicks = 0;
    button.onClick = [&] { ++clicks; };
    button.onRightClick = [&] (const juce::MouseEvent& e)
    {
        ++rightClicks;
        EXPECT_TRUE (e.mods.isRightButtonDown());
    };

    button.mouseDown (mouse (button, WidgetTest::rightButton()));
    button.mouseUp (mouse (button, WidgetTest::rightButton()));

    EXPECT_EQ (rightClicks, 1);
    EXPECT_EQ (clicks, 0);
    EXPECT_FALSE (button.getToggleState());

    // 150 ms is a full fade. Reading 1 here shows the right press started the hover animation.
    tick (150);
    EXPECT_FLOAT_EQ (button.getHoverAmount(), 1.0f) << "a right press lights the button like a left one";

    button.mouseDown (mouse (button, WidgetTest::leftButton()));
    button.mouseUp (mouse (button, WidgetTest::leftButton()));

    EXPECT_EQ (clicks, 1);
    EXPECT_EQ (rightClicks, 1);
    EXPECT_TRUE (button.getToggleState());
}

// Same as above with onRightClick unset: a right press with no handler must not fall back to an
// ordinary click.
TEST_F (BarButtonTest, aRightClickWithoutACallbackStillNeverClicks)
{
    int clicks = 0;
    button.onClick = [&] { ++clicks; };
    button.mouseDown (mouse (button, WidgetTest::rightButton()));
    button.mouseUp (mouse (button, WidgetTest::rightButton()));
    EXPECT_EQ (clicks, 0);
}

namespace
{
// Clears the caption of the button it is given before painting, so the sampled centre pixel shows
// the fill and not glyph ink.
juce::Image paintWithoutText (BarButton& b)
{
    b.setButtonText ({});
    return WidgetTest::paint (b);
}
} // namespace

// Each case builds a fresh button, applies its setup, animates hover to a target and advances 150
// ms so the fade has finished. It then compares the centre pixel (50, 17) with the expected fill
// within 2. The cases show four rules. The plain style keeps controlFill whatever the hover or
// custom colours. The filled style takes the first custom colour and blends controlFill toward the
// hover colour by the hover amount. A hovered toggle turns panelGrey. A disabled toggle keeps
// toggleFill.
TEST_F (BarButtonTest, eachStyleFillsItsOwnColourAndBlendsItsHover)
{
    struct Case
    {
        const char* name;
        std::function<void (BarButton&)> setUp;
        float hover;
        juce::Colour fill;
    };
    const auto pink = UiPalette::accentPink, red = UiPalette::alertRed;
    const Case cases[]{
        {"plain", [] (BarButton&) {}, 0.0f, UiPalette::controlFill},
        {"plain hovered", [] (BarButton&) {}, 1.0f, UiPalette::controlFill},
        {"filled", [] (BarButton& b) { b.setFilledStyle(); }, 0.0f, UiPalette::controlFill},
        {"filled custom", [=] (BarButton& b) { b.setFilledStyle(), b.setCustomColours (red, pink); }, 0.0f, red},
        {"filled hover colour", [=] (BarButton& b) { b.setFilledStyle(), b.setHoverColour (pink); }, 1.0f, pink},
        {"filled hover halfway", [=] (BarButton& b) { b.setFilledStyle(), b.setHoverColour (pink); }, 0.5f,
         UiPalette::controlFill.interpolatedWith (pink, 0.5f)},
        {"toggle", [] (BarButton& b) { b.setToggleStyle(); }, 0.0f, UiPalette::toggleFill},
        {"toggle hovered", [] (BarButton& b) { b.setToggleStyle(); }, 1.0f, UiPalette::panelGrey},
        {"toggle disabled hovered", [] (BarButton& b) { b.setToggleStyle(), b.setEnabled (false); }, 1.0f,
         UiPalette::toggleFill},
        {"custom colours ignored in the plain style", [=] (BarButton& b) { b.setCustomColours (red, pink); }, 0.0f,
         UiPalette::controlFill},
    };

    for (const auto& c : cases)
    {
        BarButton b ("", UiFonts::medium (15.0f));
        b.setBounds (0, 0, 100, 34);
        b.setVisible (true);
        c.setUp (b);
        // Two 75 ms ticks follow, so every target, including 0.5, is reached before painting.
        b.animateHoverTo (c.hover);
        tick (75);
        tick (75);

        const auto image = paintWithoutText (b);
        EXPECT_TRUE (near (image.getPixelAt (50, 17), c.fill, 2)) << c.name;
    }
}

// Each case paints a 160 by 40 button with "HHHH" in bold 30 pt, so the glyphs give plenty of
// solid pixels. A case passes when more than 40 pixels have the expected text colour. A disabled
// filled button uses textMuted unless custom colours supply a second colour. forceLightText turns
// a filled button white despite custom colours. A toggle uses textCream when on, selected or
// forced light, and backgroundDark when disabled while on.
TEST_F (BarButtonTest, textColourFollowsStyleStateAndCustomColours)
{
    struct Case
    {
        const char* name;
        std::function<void (BarButton&)> setUp;
        juce::Colour text;
    };
    const auto pink = UiPalette::accentPink;
    const Case cases[]{
        {"plain", [] (BarButton&) {}, juce::Colours::white},
        {"filled", [] (BarButton& b) { b.setFilledStyle(); }, juce::Colours::white},
        {"filled disabled", [] (BarButton& b) { b.setFilledStyle(), b.setEnabled (false); }, UiPalette::textMuted},
        {"filled disabled custom",
         [=] (BarButton& b)
         { b.setFilledStyle(), b.setCustomColours (UiPalette::backgroundDark, pink), b.setEnabled (false); },
         pink},
        {"filled forced light",
         [=] (BarButton& b)
         { b.setFilledStyle(), b.setCustomColours (UiPalette::backgroundDark, pink), b.setForceLightText (true); },
         juce::Colours::white},
        {"toggle off", [] (BarButton& b) { b.setToggleStyle(); }, UiPalette::toggleTextIdle},
        {"toggle on", [] (BarButton& b) { b.setToggleStyle(), b.setToggleState (true, juce::dontSendNotification); },
         UiPalette::textCream},
        {"toggle selected", [] (BarButton& b) { b.setToggleStyle(), b.setSelected (true); }, UiPalette::textCream},
        {"toggle forced light", [] (BarButton& b) { b.setToggleStyle(), b.setForceLightText (true); },
         UiPalette::textCream},
        {"toggle disabled on",
         [] (BarButton& b)
         { b.setToggleStyle(), b.setToggleState (true, juce::dontSendNotification), b.setEnabled (false); },
         UiPalette::backgroundDark},
    };

    for (const auto& c : cases)
    {
        BarButton b ("HHHH", UiFonts::bold (30.0f));
        b.setBounds (0, 0, 160, 40);
        b.setVisible (true);
        c.setUp (b);
        const auto image = WidgetTest::paint (b);
        EXPECT_GT (WidgetTest::countOf (image, {0, 0, 160, 40}, c.text), 40) << c.name;
    }
}

namespace
{
// Contrast ratio of two opaque colours as the web's accessibility guidelines define it.
double contrastRatio (juce::Colour a, juce::Colour b)
{
    const auto luminance = [] (juce::Colour c)
    {
        const auto linear = [] (juce::uint8 v)
        {
            const auto s = v / 255.0;
            // sRGB linearisation of one channel: at or below 0.04045 it is scaled linearly, and
            // above that it follows the 2.4 power curve.
            return s <= 0.04045 ? s / 12.92 : std::pow ((s + 0.055) / 1.055, 2.4);
        };
        // The weights sum to 1, so white has luminance 1 and black 0.
        return 0.2126 * linear (c.getRed()) + 0.7152 * linear (c.getGreen()) + 0.0722 * linear (c.getBlue());
    };
    const auto la = luminance (a), lb = luminance (b);
    // Adding 0.05 to both luminances keeps the ratio finite for black. White on black gives 1.05 /
    // 0.05 = 21, which the test below checks.
    return (juce::jmax (la, lb) + 0.05) / (juce::jmin (la, lb) + 0.05);
}
} // namespace

// Checks the formula on white against black first. Then idle toggle text must reach at least 3:1
// on toggleFill while staying below the selected text in both contrast and perceived brightness.
// Both ratios are printed for a person to read.
TEST (BarButtonContrast, anIdleToggleIsReadableOnItsFillYetDimmerThanASelectedOne)
{
    EXPECT_NEAR (contrastRatio (juce::Colours::white, juce::Colours::black), 21.0, 1e-9) << "the formula";

    const auto idle = contrastRatio (UiPalette::toggleTextIdle, UiPalette::toggleFill);
    const auto selected = contrastRatio (UiPalette::textCream, UiPalette::toggleFill);
    EXPECT_GE (idle, 3.0);
    EXPECT_LT (idle, selected);
    EXPECT_LT (UiPalette::toggleTextIdle.getPerceivedBrightness(), UiPalette::textCream.getPerceivedBrightness());
    std::cout << "idle toggle text contrast " << idle << ":1, selected " << selected << ":1" << std::endl;
}

// Runs for each style, 0 plain, 1 filled and 2 toggle, on a 34 by 34 button. The default rounding
// must leave all four corner probes transparent, and radius 0 must fill them all. Flags (true,
// false, true, false) must round only the two left corners, and all-false flags must give square
// corners even at radius 12.
TEST_F (BarButtonTest, cornersAreRoundedSquareOrRoundedOnTheChosenSidesOnly)
{
    // Probes one pixel in from each corner: outside a 12 px rounding, inside a square corner.
    const auto corners = [] (const juce::Image& image)
    {
        // w and h are the second-to-last column and row, so the probes come in the order top-left,
        // top-right, bottom-left, bottom-right.
        const auto w = image.getWidth() - 2, h = image.getHeight() - 2;
        // A probe counts as painted when its alpha is above 128.
        return std::array<bool, 4>{image.getPixelAt (1, 1).getAlpha() > 128, image.getPixelAt (w, 1).getAlpha() > 128,
                                   image.getPixelAt (1, h).getAlpha() > 128, image.getPixelAt (w, h).getAlpha() > 128};
    };

    for (const auto style : {0, 1, 2})
    {
        BarButton b ("", UiFonts::medium (15.0f));
        b.setBounds (0, 0, 34, 34);
        if (style == 1)
            b.setFilledStyle();
        if (style == 2)
            b.setToggleStyle();

        EXPECT_EQ (corners (WidgetTest::paint (b)), (std::array<bool, 4>{false, false, false, false})) << style;

        b.setCornerRadius (0.0f);
        EXPECT_EQ (corners (WidgetTest::paint (b)), (std::array<bool, 4>{true, true, true, true})) << style;

        b.setCornerRadius (12.0f, true, false, true, false);
        EXPECT_EQ (corners (WidgetTest::paint (b)), (std::array<bool, 4>{false, true, false, true})) << style;

        b.setCornerRadius (12.0f, false, false, false, false);
        EXPECT_EQ (corners (WidgetTest::paint (b)), (std::array<bool, 4>{true, true, true, true})) << style;
    }
}

// Samples the left edge pixel (0, 17) after a full hover. The plain button must be bright there,
// the filled one within 60 of controlFill, and a plain button with setShowHoverRing(false) dark.
// Fading the plain button back to 0 must darken its edge again.
TEST_F (BarButtonTest, thePlainStyleRingsItsEdgeWhileHoveredAndTheOtherStylesNever)
{
    const auto edge = [] (BarButton& b) { return WidgetTest::paint (b).getPixelAt (0, 17); };

    BarButton plain ("", UiFonts::medium (15.0f)), filled ("", UiFonts::medium (15.0f)),
        noRing ("", UiFonts::medium (15.0f));
    filled.setFilledStyle();
    noRing.setShowHoverRing (false);

    for (auto* b : {&plain, &filled, &noRing})
    {
        b->setBounds (0, 0, 100, 34);
        b->animateHoverTo (1.0f);
    }
    tick (150);

    EXPECT_GT (edge (plain).getPerceivedBrightness(), 0.5f);
    EXPECT_TRUE (near (edge (filled), UiPalette::controlFill, 60));
    EXPECT_LT (edge (noRing).getPerceivedBrightness(), 0.3f);

    plain.animateHoverTo (0.0f);
    tick (150);
    EXPECT_LT (edge (plain).getPerceivedBrightness(), 0.3f);
}

// Without the preset flag, the text area is the bounds minus the inset on both sides. An inset of
// 60, more than half of 100, gives zero width instead of a negative one. With isPresetDisplay set,
// text that fits keeps the full width. Once the text overflows, 8 px stay free on each side, and
// an inset of 12 is used in place of those 8.
TEST_F (BarButtonTest, theTextAreaKeepsTheInsetAndAnOverflowingPresetDisplayKeepsEightPixelsFree)
{
    button.setTextInset (10);
    EXPECT_EQ (button.getTextArea(), juce::Rectangle<int> (10, 0, 80, 34));

    button.setTextInset (60);
    EXPECT_EQ (button.getTextArea(), juce::Rectangle<int> (60, 0, 0, 34));

    button.setTextInset (0);
    button.getProperties().set ("isPresetDisplay", true);
    button.setButtonText ("Short");
    EXPECT_EQ (button.getTextArea(), juce::Rectangle<int> (0, 0, 100, 34));

    button.setButtonText ("A preset name far too long for a hundred pixels");
    EXPECT_EQ (button.getTextArea(), juce::Rectangle<int> (8, 0, 84, 34));

    button.setTextInset (12);
    EXPECT_EQ (button.getTextArea(), juce::Rectangle<int> (12, 0, 76, 34));
}

// "II" in bold 24 pt with centred-left justification first starts its ink left of x 20. Once
// isPresetDisplay is set, the middle of the inked columns must land within 2 px of the button's
// centre at x 50.
TEST_F (BarButtonTest, aPresetDisplayCentresItsTextWhateverJustificationItWasGiven)
{
    button.setFont (UiFonts::bold (24.0f));
    button.setButtonText ("II");
    button.setTextJustification (juce::Justification::centredLeft);

    // Returns the span of columns that hold at least one white pixel. The range starts empty and
    // grows by union with each inked column.
    const auto inkColumns = [] (const juce::Image& image)
    {
        juce::Range<int> ink;
        for (int x = 0; x < image.getWidth(); ++x)
            if (WidgetTest::countOf (image, {x, 0, 1, image.getHeight()}, juce::Colours::white) > 0)
                ink = ink.isEmpty() ? juce::Range<int> (x, x + 1) : ink.getUnionWith (x);
        return ink;
    };

    EXPECT_LT (inkColumns (WidgetTest::paint (button)).getStart(), 20);

    button.getProperties().set ("isPresetDisplay", true);
    const auto centred = inkColumns (WidgetTest::paint (button));
    EXPECT_NEAR ((centred.getStart() + centred.getEnd()) / 2.0, 50.0, 2.0);
}
