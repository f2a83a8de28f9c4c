/*
 * Paints a PanelStyle with drawPanel onto a plain canvas and reads the grey level of single pixels
 * to pin down where each part of the panel lands. emptyStyle switches every element off so that a
 * test can turn on just one. The paint helper draws on a fresh canvas on each call. Every test but
 * one uses the same 200 by 160 panel at (50, 40).
 */
#include "ImageProbe.h"

#include "ui/look/PanelPainter.h"
#include "ui/look/UiPalette.h"

#include <gtest/gtest.h>

namespace
{
// A style with nothing in it, to switch on one element at a time.
PanelStyle emptyStyle()
{
    PanelStyle style;
    // A 12 pixel radius rounds the corners enough that probes one or two pixels in from a corner
    // fall outside the shape.
    style.cornerRadius = 12.0f;
    return style;
}

juce::Image paint (const PanelStyle& style, juce::Rectangle<float> area, juce::Colour background,
                   juce::Point<int> size = {300, 240})
{
    auto image = ImageProbe::canvas (size.x, size.y, background);
    juce::Graphics g (image);
    g.setColour (juce::Colours::black);
    drawPanel (g, area, style);
    return image;
}

// Covers x 50 to 250 and y 40 to 200 on the default 300 by 240 canvas, which leaves a margin on
// every side for the outside probes.
const juce::Rectangle<float> area{50.0f, 40.0f, 200.0f, 160.0f};
} // namespace

TEST (PanelPainter, theStandardPanelIsDarkGlassLitAtTheTopAndShadedBelowWithNothingOutside)
{
    auto style = makeStandardPanelStyle();
    style.cornerRadius = 12.0f;
    // A mid grey background at level 128 lets a probe show both light and dark spill outside the
    // panel.
    const auto image = paint (style, area, juce::Colour (0xff808080));

    EXPECT_EQ (ImageProbe::level (image, 20, 120), 128);
    EXPECT_EQ (ImageProbe::level (image, 150, 20), 128);
    EXPECT_EQ (ImageProbe::level (image, 150, 220), 128);

    const auto top = ImageProbe::level (image, 150, 44);
    const auto middle = ImageProbe::level (image, 150, 120);
    const auto bottom = ImageProbe::level (image, 150, 195);
    EXPECT_LT (middle, 40);
    EXPECT_GT (top, middle);
    EXPECT_GT (middle, bottom);

    // The light outline runs along the edge.
    EXPECT_GT (ImageProbe::level (image, 50, 120), ImageProbe::level (image, 53, 120));
}

TEST (PanelPainter, theHighlightBandFadesOutWithin46PercentOfTheHeight)
{
    auto style = emptyStyle();
    style.highlight = juce::Colours::white;
    const auto image = paint (style, area, juce::Colours::black);

    // The band ends at 41.5 + 0.46 × 160 = 115.1, so row 116 is the first row that must be
    // untouched.
    const auto bandEnd = 41.5f + 0.46f * 160.0f;
    EXPECT_GT (ImageProbe::level (image, 150, 42), 240);
    EXPECT_GT (ImageProbe::level (image, 150, juce::roundToInt (41.5f + 0.23f * 160.0f)), 100);
    EXPECT_EQ (ImageProbe::level (image, 150, juce::roundToInt (bandEnd) + 1), 0);
    EXPECT_EQ (ImageProbe::level (image, 150, 190), 0);
    // This point is inside the bounds but cut off by the rounded corner, so it stays black.
    EXPECT_EQ (ImageProbe::level (image, 51, 42), 0);
}

TEST (PanelPainter, theShadeBandDeepensOver52PercentToTheBottom)
{
    auto style = emptyStyle();
    style.shade = juce::Colours::black;
    const auto image = paint (style, area, juce::Colours::white);

    // The band starts at 41.5 + 157 − 83.2 = 115.3, which rounds to 115; two rows above it, row
    // 113 must still be pure white.
    const auto bandTop = 41.5f + 157.0f - 0.52f * 160.0f;
    EXPECT_EQ (ImageProbe::level (image, 150, juce::roundToInt (bandTop) - 2), 255);
    EXPECT_LT (ImageProbe::level (image, 150, 197), 20);
    EXPECT_LT (ImageProbe::level (image, 150, 170), ImageProbe::level (image, 150, 140));
}

TEST (PanelPainter, shadowsFallInsideThePanelShiftedDownByTheirOffset)
{
    auto style = emptyStyle();
    style.shadow1 = {juce::Colours::black, 2, 0.0f, 30.0f};
    const auto image = paint (style, area, juce::Colours::white);

    // The shape moved down 30 pixels: the panel's top 30 rows stay lit, the rest is dark, and
    // nothing leaks below the panel.
    EXPECT_EQ (ImageProbe::level (image, 150, 55), 255);
    EXPECT_LT (ImageProbe::level (image, 150, 80), 10);
    EXPECT_LT (ImageProbe::level (image, 150, 195), 10);
    EXPECT_EQ (ImageProbe::level (image, 150, 215), 255);
}

TEST (PanelPainter, aPanelThreePixelsHighHasNoBands)
{
    auto style = emptyStyle();
    style.highlight = juce::Colours::white;
    style.shade = juce::Colours::white;
    const auto image = paint (style, {20.0f, 20.0f, 100.0f, 3.0f}, juce::Colours::black, {140, 40});

    // Every row from two above to three below the 3 pixel panel stays black at x 70, though a
    // white highlight or shade would brighten any band that was drawn.
    for (int y = 18; y < 26; ++y)
        EXPECT_EQ (ImageProbe::level (image, 70, y), 0) << y;
}

TEST (PanelPainter, theTintedStyleFollowsItsBaseColour)
{
    const auto base = UiPalette::panelGrey;
    const auto style = makeTintedPanelStyle (base);

    EXPECT_EQ (style.bodyTop, base.brighter (0.16f).withAlpha ((juce::uint8)0xe6));
    EXPECT_EQ (style.bodyBottom, base.darker (0.24f).withAlpha ((juce::uint8)0xd6));
    EXPECT_EQ (style.shadow2.colour, base.brighter (0.24f).withAlpha ((juce::uint8)0x24));
    EXPECT_EQ (style.shadow1.blur, 36);
    EXPECT_FLOAT_EQ (style.cornerRadius, 18.0f);

    auto rounded = style;
    // The style's own radius of 18 is swapped for 12 so that the corner probe at (51, 41) still
    // falls outside the rounded shape.
    rounded.cornerRadius = 12.0f;
    const auto image = paint (rounded, area, juce::Colours::black);
    EXPECT_GT (ImageProbe::level (image, 150, 120), 40);
    EXPECT_EQ (ImageProbe::level (image, 51, 41), 0);
}
