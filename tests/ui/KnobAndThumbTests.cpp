/*
 * Checks how the knob and thumb looks place and turn their images, mostly by drawing into a blank
 * canvas and reading single pixels back. `pointerKnob` builds a test knob with a known pointer,
 * and `drawKnob` draws one rotary slider through a given look. The pixel checks then show where
 * the pointer landed. `KnobImage::transform` is checked on its own by mapping the image's bounds,
 * and `QuarnThumbLAF::thumbPosition` is checked against worked positions before a full
 * `drawLinearSlider` call.
 */
#include "ImageProbe.h"

#include "ui/look/KnobImage.h"
#include "ui/look/QuarnKnobLAF.h"
#include "ui/look/QuarnSmallWhiteKnobLAF.h"
#include "ui/look/QuarnThumbLAF.h"

#include <gtest/gtest.h>

namespace
{
// Used for the rotary start and end angles passed in `drawKnob`.
constexpr auto pi = juce::MathConstants<float>::pi;

// A white disc whose red pointer dot sits straight up, as the knob images are drawn.
juce::Image pointerKnob (int size)
{
    auto image = ImageProbe::canvas (size, size);
    juce::Graphics g (image);
    g.setColour (juce::Colours::white);
    g.fillEllipse (image.getBounds().toFloat());
    g.setColour (juce::Colours::red);
    // The dot is 0.2 of the size across and centred 0.15 of the size from the top. For 192 px that
    // is about 38 px wide, centred at (96, 28.8), so once the knob is scaled into a 100 px square
    // it sits at (50, 15).
    g.fillEllipse (juce::Rectangle<float> (size * 0.2f, size * 0.2f).withCentre ({size * 0.5f, size * 0.15f}));
    return image;
}

bool isRed (juce::Colour c)
{
    // Accepts strong, mostly opaque red and rejects the white disc or a white-red blend, whose
    // green is high.
    return c.getRed() > 200 && c.getGreen() < 60 && c.getAlpha() > 200;
}

// Draws one slider through `look` with start -pi/2 and end +pi/2. The `Slider` only exists because
// `drawRotarySlider` needs one. The canvas may be larger than `area`, so pixels outside the knob
// can be checked for transparency.
juce::Image drawKnob (juce::LookAndFeel_V4& look, juce::Rectangle<int> area, float position, juce::Point<int> size)
{
    auto canvas = ImageProbe::canvas (size.x, size.y);
    juce::Graphics g (canvas);
    juce::Slider slider;
    look.drawRotarySlider (g, area.getX(), area.getY(), area.getWidth(), area.getHeight(), position, -pi * 0.5f,
                           pi * 0.5f, slider);
    return canvas;
}
} // namespace

// In the cases, a square area is filled exactly. In 200 x 100 the knob is 100 square, shifted
// right by (200 - 100) / 2 = 50. In 64 x 160 it is 64 square, moved down to 20 + (160 - 64) / 2 =
// 68.
TEST (KnobImage, fitsTheShorterSideCentredInTheLongerOne)
{
    const auto image = pointerKnob (192);
    const std::pair<juce::Rectangle<int>, juce::Rectangle<float>> cases[]{
        {{312, 128, 96, 96}, {312.0f, 128.0f, 96.0f, 96.0f}},
        {{0, 0, 200, 100}, {50.0f, 0.0f, 100.0f, 100.0f}},
        {{10, 20, 64, 160}, {10.0f, 68.0f, 64.0f, 64.0f}},
    };

    for (const auto& [area, expected] : cases)
    {
        // Runs the image's own bounds through the transform at angle 0 to see where the whole
        // image lands.
        const auto placed = image.getBounds().toFloat().transformedBy (KnobImage::transform (image, area, 0.0f));
        EXPECT_NEAR (placed.getX(), expected.getX(), 1e-3f) << area.toString();
        EXPECT_NEAR (placed.getY(), expected.getY(), 1e-3f) << area.toString();
        EXPECT_NEAR (placed.getWidth(), expected.getWidth(), 1e-3f) << area.toString();
        EXPECT_NEAR (placed.getHeight(), expected.getHeight(), 1e-3f) << area.toString();
    }
}

TEST (QuarnKnobLAF, turnsThePointerFromUpToTheSliderAngle)
{
    QuarnKnobLAF look (pointerKnob (192));

    // Start -90 degrees, end +90: position 0.5 points up, 1 points right, 0 left.
    const auto up = drawKnob (look, {0, 0, 200, 100}, 0.5f, {200, 100});
    // In a 200 x 100 area the knob covers x 50..150, so at position 0.5 the dot is at (100, 15)
    // and the bottom of the disc is white.
    EXPECT_TRUE (isRed (up.getPixelAt (100, 15)));
    EXPECT_FALSE (isRed (up.getPixelAt (100, 85)));
    // Points 30 and 170 lie outside the 100 px disc. They stay clear only if the knob is fitted to
    // the shorter side rather than stretched.
    EXPECT_EQ (ImageProbe::alpha (up, 30, 50), 0);
    EXPECT_EQ (ImageProbe::alpha (up, 170, 50), 0);

    const auto right = drawKnob (look, {0, 0, 100, 100}, 1.0f, {100, 100});
    // A quarter turn clockwise moves the dot from (50, 15) to (85, 50).
    EXPECT_TRUE (isRed (right.getPixelAt (85, 50)));

    const auto left = drawKnob (look, {0, 0, 100, 100}, 0.0f, {100, 100});
    EXPECT_TRUE (isRed (left.getPixelAt (15, 50)));
}

TEST (QuarnKnobLAF, drawsNothingWithoutAnImage)
{
    // An empty image gives the look nothing to draw.
    QuarnKnobLAF look ({});
    const auto canvas = drawKnob (look, {0, 0, 50, 50}, 0.5f, {50, 50});

    // Centre, top and left of the knob all stay transparent.
    for (const auto& [x, y] : {std::pair{25, 25}, {25, 5}, {5, 25}})
        EXPECT_EQ (ImageProbe::alpha (canvas, x, y), 0);
}

TEST (QuarnSmallWhiteKnobLAF, drawsTheEmbeddedSmallKnob)
{
    QuarnSmallWhiteKnobLAF look;
    ASSERT_TRUE (look.getKnobImage().isValid());
    EXPECT_EQ (look.getKnobImage().getBounds(), juce::Rectangle<int> (128, 128));

    const auto canvas = drawKnob (look, {0, 0, 64, 64}, 0.5f, {64, 64});
    // The centre of the disc is opaque and the corner outside it is clear.
    EXPECT_GT (ImageProbe::alpha (canvas, 32, 32), 250);
    EXPECT_EQ (ImageProbe::alpha (canvas, 0, 0), 0);
}

TEST (QuarnThumbLAF, placesTheThumbFromBottomToTopThreePixelsRightOfCentre)
{
    const juce::Rectangle<int> fader (41, 96, 72, 336), pink (72, 40), white (40, 40);

    // Expected x is area x + (area width - thumb width) / 2 + 3, so 41 + 0 + 3 = 44. Expected y
    // runs from area bottom minus thumb height (96 + 336 - 40 = 392) at 0, up to the area top at
    // 1. At 0.5 it is 96 + 296 / 2 = 244.
    const std::tuple<juce::Rectangle<int>, juce::Rectangle<int>, double, juce::Point<int>> cases[]{
        {fader, pink, 0.0, {44, 392}},
        {fader, pink, 1.0, {44, 96}},
        {fader, pink, 0.5, {44, 244}},
        {{137, 96, 40, 336}, white, 0.0, {140, 392}},
        // Wider than the area: a negative offset, the halving rounded toward zero.
        {{0, 0, 40, 100}, pink, 0.0, {-13, 60}},
        {{0, 0, 41, 100}, pink, 1.0, {-12, 0}},
    };

    for (const auto& [area, thumb, p, expected] : cases)
        EXPECT_EQ (QuarnThumbLAF::thumbPosition (area, thumb, p), expected) << area.toString() << " p " << p;
}

TEST (QuarnThumbLAF, drawsOnlyTheThumbWithItsEdgesOnTheAreaEndsAtMinimumAndMaximum)
{
    auto thumb = ImageProbe::canvas (40, 40, juce::Colours::red);
    QuarnThumbLAF look (thumb, {0, 0, 40, 40});
    juce::Slider slider (juce::Slider::LinearVertical, juce::Slider::NoTextBox);
    slider.setRange (-12.0, 12.0);

    for (const auto value : {-12.0, 12.0})
    {
        slider.setValue (value, juce::dontSendNotification);
        auto canvas = ImageProbe::canvas (60, 200);
        juce::Graphics g (canvas);
        // The slider position passed is 0 for both values, yet the thumb must still move, so the
        // look places the thumb from the slider's own value. The 40 px thumb goes to x 10 + 3 = 13
        // and to y 20 at the maximum or 20 + 160 - 40 = 140 at the minimum.
        look.drawLinearSlider (g, 10, 20, 40, 160, 0.0f, 0.0f, 0.0f, juce::Slider::LinearVertical, slider);

        const auto top = value > 0 ? 20 : 140;
        // These pixel checks pin the thumb's exact edges: the row above and below it and the
        // column left of it are clear, while its first and last rows and its first column are red.
        EXPECT_EQ (ImageProbe::alpha (canvas, 33, top - 1), 0) << value;
        EXPECT_TRUE (isRed (canvas.getPixelAt (33, top))) << value;
        EXPECT_TRUE (isRed (canvas.getPixelAt (33, top + 39))) << value;
        EXPECT_EQ (ImageProbe::alpha (canvas, 33, top + 40), 0) << value;
        EXPECT_EQ (ImageProbe::alpha (canvas, 12, top + 20), 0) << value;
        EXPECT_TRUE (isRed (canvas.getPixelAt (13, top + 20))) << value;
    }
}
