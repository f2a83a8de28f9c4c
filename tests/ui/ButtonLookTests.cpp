/*
 * Tests for three look-and-feel classes. Each is checked either through static colour helpers or
 * by painting a button's background and caption onto an ImageProbe canvas and probing pixels.
 * QuarnButtonLAF is checked for its toggle and hover colours, its inset rounded body, captions
 * that differ only in case painting alike, and long captions kept on one line. It must also use a
 * button's own colours when the button implements AnimatedButtonColours. HalvexHitboxLNF is
 * checked for its dark tint scaled by hover. TransparentCalloutLaf_Global is checked for a callout
 * drawn with no border or background.
 */
#include "ImageProbe.h"

#include "ui/look/AnimatedButtonColours.h"
#include "ui/look/HalvexHitboxLNF.h"
#include "ui/look/HoverAmount.h"
#include "ui/look/QuarnButtonLAF.h"
#include "ui/look/TransparentCalloutLaf_Global.h"
#include "ui/look/UiPalette.h"

#include <gtest/gtest.h>

namespace
{
// Draws the background and then, for a TextButton only, the caption, as a button paints itself.
// None of the expected colours below is the green passed here.
juce::Image paintButton (juce::LookAndFeel& look, juce::Button& button, bool highlighted, bool down)
{
    auto canvas = ImageProbe::canvas (button.getWidth(), button.getHeight());
    juce::Graphics g (canvas);
    look.drawButtonBackground (g, button, juce::Colours::green, highlighted, down);

    if (auto* text = dynamic_cast<juce::TextButton*> (&button))
        look.drawButtonText (g, *text, highlighted, down);

    return canvas;
}

// Compares exact pixel colours. Only a's dimensions are walked, so callers pass images of equal
// size.
bool sameImage (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

// Equal up to the rounding of premultiplied storage.
::testing::AssertionResult near (juce::Colour actual, juce::Colour expected)
{
    // Colour channels may differ by one, while alpha must match exactly.
    const auto close = [] (int a, int b) { return std::abs (a - b) <= 1; };
    if (actual.getAlpha() == expected.getAlpha() && close (actual.getRed(), expected.getRed()) &&
        close (actual.getGreen(), expected.getGreen()) && close (actual.getBlue(), expected.getBlue()))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.toDisplayString (true) << " != " << expected.toDisplayString (true);
}

// Fixed blue fill and yellow text let a test tell the button's own colours apart from the palette.
struct GlidingButton : juce::TextButton, AnimatedButtonColours
{
    juce::Colour getCurrentFillColour() const override { return juce::Colours::blue; }
    juce::Colour getCurrentTextColour() const override { return juce::Colours::yellow; }
};

// Exposes a settable hover amount, so the hitbox look's tint can be driven directly without
// animation.
struct FadingHitbox : juce::TextButton, HoverAmount
{
    float getHoverAmount() const override { return amount; }
    float amount = 0.0f;
};
} // namespace

// Checks the static fillFor and textFor for each toggle state. An idle untoggled button is
// controlFill with muted text, and an idle toggled one is pink with white text. Hover or press
// gives a white body with backgroundDark text when off and pink text when on.
TEST (QuarnButtonLAF, coloursAButtonByItsToggleAndActiveState)
{
    juce::TextButton button ("warm");
    const juce::Colour white (juce::Colours::white);

    // toggled, highlighted, down -> fill, text
    const std::tuple<bool, bool, bool, juce::Colour, juce::Colour> cases[]{
        {false, false, false, UiPalette::controlFill, UiPalette::textMuted},
        {false, true, false, white, UiPalette::backgroundDark},
        {false, false, true, white, UiPalette::backgroundDark},
        {true, false, false, UiPalette::accentPink, white},
        {true, true, false, white, UiPalette::accentPink},
        {true, false, true, white, UiPalette::accentPink},
    };

    for (const auto& [toggled, highlighted, down, fill, text] : cases)
    {
        button.setToggleState (toggled, juce::dontSendNotification);
        EXPECT_EQ (QuarnButtonLAF::fillFor (button, highlighted, down), fill) << toggled << highlighted << down;
        EXPECT_EQ (QuarnButtonLAF::textFor (button, highlighted, down), text) << toggled << highlighted << down;
    }
}

// On a toggled 64 by 32 button, the centre and (32, 1) are pink while (32, 0) and (2, 2) are
// transparent. So the body is inset by one pixel, and its rounding clears the corner pixel (2, 2).
TEST (QuarnButtonLAF, fillsARoundedBodyInsetByOnePixel)
{
    QuarnButtonLAF look;
    juce::TextButton button;
    button.setSize (64, 32);
    button.setToggleState (true, juce::dontSendNotification);

    const auto canvas = paintButton (look, button, false, false);
    EXPECT_EQ (canvas.getPixelAt (32, 16), UiPalette::accentPink);
    EXPECT_EQ (ImageProbe::alpha (canvas, 32, 0), 0);
    EXPECT_EQ (ImageProbe::alpha (canvas, 2, 2), 0);
    EXPECT_EQ (canvas.getPixelAt (32, 1), UiPalette::accentPink);
}

// "Warm" and "warm" must paint identically. "trafo" must differ, so a blank or text-free image
// cannot pass.
TEST (QuarnButtonLAF, writesTheCaptionInLowerCase)
{
    QuarnButtonLAF look;
    juce::TextButton upper ("Warm"), lower ("warm"), other ("trafo");

    for (auto* b : {&upper, &lower, &other})
        b->setSize (64, 32);

    const auto shown = paintButton (look, upper, false, false);
    EXPECT_TRUE (sameImage (shown, paintButton (look, lower, false, false)));
    EXPECT_FALSE (sameImage (shown, paintButton (look, other, false, false)));
}

// Finds the rows where bright ink, with perceived brightness above 0.9, appears between x 6 and 57
// on a toggled button. An inked span under 20 rows shows the long caption was not wrapped onto
// several lines.
TEST (QuarnButtonLAF, squeezesALongCaptionOntoOneLine)
{
    QuarnButtonLAF look;
    juce::TextButton button ("a caption far too long for its button");
    button.setSize (64, 32);
    button.setToggleState (true, juce::dontSendNotification);

    const auto canvas = paintButton (look, button, false, false);
    int inkTop = 32, inkBottom = 0;

    for (int y = 0; y < 32; ++y)
        for (int x = 6; x < 58; ++x)
            if (canvas.getPixelAt (x, y).getPerceivedBrightness() > 0.9f)
                inkTop = juce::jmin (inkTop, y), inkBottom = juce::jmax (inkBottom, y);

    EXPECT_LT (inkTop, inkBottom);
    EXPECT_LT (inkBottom - inkTop, 20);
}

// Painted highlighted and down, the palette would give a white body. The blue at (4, 16) and a
// pixel on row 16 with red above 200 and blue below 100 show the button's own colours were used.
TEST (QuarnButtonLAF, anAnimatedButtonDrawsInItsOwnColours)
{
    QuarnButtonLAF look;
    GlidingButton button;
    button.setButtonText ("grit");
    button.setSize (64, 32);

    const auto canvas = paintButton (look, button, true, true);
    EXPECT_EQ (canvas.getPixelAt (4, 16), juce::Colour (juce::Colours::blue));

    bool yellowInk = false;
    for (int x = 6; x < 58 && !yellowInk; ++x)
        yellowInk = canvas.getPixelAt (x, 16).getRed() > 200 && canvas.getPixelAt (x, 16).getBlue() < 100;
    EXPECT_TRUE (yellowInk);
}

TEST (HalvexHitboxLNF, darkensByTheHoverAmountAndDrawsNothingAtRest)
{
    const std::pair<float, int> alphas[]{{-1.0f, 0},  {0.0f, 0},    {0.001f, 0}, {0.5f, 102},
                                         {1.0f, 204}, {1.25f, 255}, {2.0f, 255}};

    for (const auto& [amount, alpha] : alphas)
        EXPECT_EQ (HalvexHitboxLNF::tintAlpha (amount), alpha) << amount;

    HalvexHitboxLNF look;
    FadingHitbox hitbox;
    hitbox.setSize (128, 64);

    hitbox.amount = 0.001f;
    EXPECT_EQ (ImageProbe::alpha (paintButton (look, hitbox, true, true), 64, 32), 0);

    hitbox.amount = 1.0f;
    const auto full = paintButton (look, hitbox, false, false);
    EXPECT_TRUE (near (full.getPixelAt (64, 32), UiPalette::backgroundDark.withAlpha ((juce::uint8)204)));
    EXPECT_EQ (ImageProbe::alpha (full, 0, 0), 0);
}

// A button without HoverAmount gets the full 204 tint only when highlighted or down, and no tint
// otherwise.
TEST (HalvexHitboxLNF, anyOtherButtonDarkensOnlyWhileHighlightedOrDown)
{
    HalvexHitboxLNF look;
    juce::TextButton button ("hidden");
    button.setSize (128, 64);

    EXPECT_EQ (ImageProbe::alpha (paintButton (look, button, false, false), 64, 32), 0);
    for (const auto& [highlighted, down] : {std::pair{true, false}, {false, true}})
        EXPECT_TRUE (near (paintButton (look, button, highlighted, down).getPixelAt (64, 32),
                           UiPalette::backgroundDark.withAlpha ((juce::uint8)204)));
}

// A CallOutBox around the content must report a zero border. Its background drawn over a 120 by 80
// outline must leave the centre pixel transparent.
TEST (TransparentCalloutLaf_Global, drawsNoBoxAroundTheContent)
{
    TransparentCalloutLaf_Global look;
    juce::Component parent, content;
    parent.setSize (400, 400);
    content.setSize (100, 60);
    juce::CallOutBox box (content, {200, 200, 10, 10}, &parent);

    EXPECT_EQ (look.getCallOutBoxBorderSize (box), 0);

    auto canvas = ImageProbe::canvas (120, 80);
    juce::Graphics g (canvas);
    juce::Path outline;
    outline.addRectangle (0.0f, 0.0f, 120.0f, 80.0f);
    juce::Image cache;
    look.drawCallOutBoxBackground (box, g, outline, cache);
    EXPECT_EQ (ImageProbe::alpha (canvas, 60, 40), 0);
}
