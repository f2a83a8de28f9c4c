/*
 * Checks the embedded artwork against the layout the editor draws on it. The tests cover each
 * image's decoded size, the knob and thumb shapes, and on both background faces the fader slots,
 * meter wells, flat areas under controls, the wordmark and the header seam. Brightness is read
 * through ImageProbe over rectangles given in logical units and doubled by px for the 2x
 * backgrounds. The Faces fixture decodes the two backgrounds once for the whole suite and empties
 * them afterwards.
 */
#include "ImageProbe.h"

#include "ArtLayout.h"
#include "ui/look/EmbeddedImage.h"
#include "ui/look/QuarnThumbLAF.h"
#include "ui/look/UiPalette.h"

#include <gtest/gtest.h>

namespace
{
// Logical rectangle to the backgrounds' 2x pixels.
juce::Rectangle<int> px (juce::Rectangle<float> r)
{
    // For example, {300, 300, 250, 140} becomes {600, 600, 500, 280} in background pixels.
    return (r * 2.0f).toNearestInt();
}

struct Faces : ::testing::Test
{
    static void SetUpTestSuite()
    {
        plain = decodeEmbeddedImage ("QUARN_BG_png");
        grit = decodeEmbeddedImage ("QUARN_BG_GRIT_png");
    }

    static void TearDownTestSuite() { plain = grit = {}; }

    static inline juce::Image plain, grit;
};
} // namespace

TEST (Artwork, everyImageDecodesAtItsSize)
{
    // Name, width and height in pixels of each embedded image.
    const std::tuple<const char*, int, int> images[]{
        {"QUARN_BG_png", 1600, 960},        {"QUARN_BG_GRIT_png", 1600, 960},   {"QUARN_KNOB_WHITE_png", 192, 192},
        {"QUARN_SLIDER_PINK_png", 144, 80}, {"QUARN_SLIDER_WHITE_png", 80, 80}, {"PHAT_KNOB_WHITE_png", 128, 128},
    };

    for (const auto& [name, w, h] : images)
    {
        const auto image = decodeEmbeddedImage (name);
        ASSERT_TRUE (image.isValid()) << name;
        EXPECT_EQ (image.getWidth(), w) << name;
        EXPECT_EQ (image.getHeight(), h) << name;
    }
}

TEST (Artwork, knobsPointStraightUpOnTransparentCorners)
{
    for (const auto* name : {"QUARN_KNOB_WHITE_png", "PHAT_KNOB_WHITE_png"})
    {
        const auto knob = decodeEmbeddedImage (name);
        // For the 192 pixel knob, c is 96 and s / 4 is 48: the pointer is sampled at (96, 48) and
        // the cap at (96, 144), (48, 96) and (144, 96).
        const auto s = knob.getWidth(), c = s / 2;

        EXPECT_EQ (ImageProbe::alpha (knob, 0, 0), 0) << name;
        EXPECT_EQ (ImageProbe::alpha (knob, s - 1, s - 1), 0) << name;
        EXPECT_EQ (ImageProbe::alpha (knob, c, c), 255) << name;

        // The pointer is dark above the centre; the cap is light at the same distance below,
        // left and right of it.
        const auto pointer = ImageProbe::level (knob, c, c - s / 4);
        EXPECT_LT (pointer, 80) << name;

        for (const auto& [x, y] : {std::pair{c, c + s / 4}, {c - s / 4, c}, {c + s / 4, c}})
            EXPECT_GT (ImageProbe::level (knob, x, y), 200) << name << " " << x << "," << y;
    }
}

TEST (Artwork, thumbsHaveTransparentCornersAndTheirIndexLineAcrossTheMiddle)
{
    for (const auto* name : {"QUARN_SLIDER_WHITE_png", "QUARN_SLIDER_PINK_png"})
    {
        const auto thumb = decodeEmbeddedImage (name);
        const auto w = thumb.getWidth(), h = thumb.getHeight();

        EXPECT_EQ (ImageProbe::alpha (thumb, 0, 0), 0) << name;
        EXPECT_EQ (ImageProbe::alpha (thumb, w - 1, 0), 0) << name;
        EXPECT_EQ (ImageProbe::alpha (thumb, w / 2, h / 2), 255) << name;

        // The index line differs from the body just above and below it, and is symmetric.
        const auto line = ImageProbe::level (thumb, w / 2, h / 2);
        const auto above = ImageProbe::level (thumb, w / 2, h / 2 - 4),
                   below = ImageProbe::level (thumb, w / 2, h / 2 + 4);
        EXPECT_GT (std::abs (line - above), 40) << name;
        EXPECT_GT (std::abs (line - below), 40) << name;
        // Rows h / 2 - 1 and h / 2 must read the same, so the line covers both middle rows; for
        // the 144 by 80 pink thumb these are rows 39 and 40, with the body sampled at rows 36 and
        // 44.
        EXPECT_EQ (ImageProbe::level (thumb, w / 2, h / 2 - 1), ImageProbe::level (thumb, w / 2, h / 2)) << name;
    }
}

TEST_F (Faces, thePlainFaceIsLightAndTheGritFaceDark)
{
    const auto face = px ({300.0f, 300.0f, 250.0f, 140.0f});
    EXPECT_GT (ImageProbe::meanLevel (plain, face), 200.0);
    EXPECT_LT (ImageProbe::meanLevel (grit, face), 60.0);
}

TEST_F (Faces, bothFacesRecessAFaderSlotUnderEachThumbsTravel)
{
    for (const auto* image : {&plain, &grit})
    {
        for (const auto x : ArtLayout::faderColumns)
        {
            // Each slot is sampled at the top of its travel, at 264 and just above the bottom;
            // every sample must be more than 8 levels darker than a patch 14 logical units to its
            // right.
            for (const auto y : {ArtLayout::faderTop, 264.0f, ArtLayout::faderBottom - 4.0f})
            {
                const auto well = ImageProbe::meanLevel (*image, px ({x - 1.0f, y - 1.0f, 2.0f, 2.0f}));
                const auto beside = ImageProbe::meanLevel (*image, px ({x + 14.0f, y - 1.0f, 2.0f, 2.0f}));
                EXPECT_LT (well + 8.0, beside) << x << "," << y << (image == &plain ? " plain" : " grit");
            }
        }
    }

    // The slot ends where the thumbs' travel ends, a thumb's half height short of its area.
    for (const auto x : ArtLayout::faderColumns)
        EXPECT_GT (ImageProbe::meanLevel (plain, px ({x - 1.0f, 100.0f, 2.0f, 2.0f})), 200.0) << x;
}

TEST_F (Faces, bothFacesHouseTheMetersInDarkWells)
{
    for (const auto* image : {&plain, &grit})
    {
        for (const auto& meter : ArtLayout::meters)
        {
            // reduced trims 4 from each side and 20 from top and bottom, so only the inside of the
            // well is measured; the comparison strip is 8 wide and starts 12 past the meter's
            // right edge.
            const auto inside = ImageProbe::meanLevel (*image, px (meter.reduced (4.0f, 20.0f)));
            const auto outside =
                ImageProbe::meanLevel (*image, px (meter.withX (meter.getRight() + 12.0f).withWidth (8.0f)));
            EXPECT_LT (inside + 8.0, outside) << meter.toString();
        }
    }
}

TEST_F (Faces, unlitLampsOfBothMetersStandOutFromTheirHousings)
{
    // The editor's unlit level and reduction lamps, drawn on these housings.
    const auto lampLevels = {UiPalette::controlFill.getPerceivedBrightness() * 255.0,
                             UiPalette::meterOff.getPerceivedBrightness() * 255.0};
    for (const auto* image : {&plain, &grit})
    {
        for (const auto& meter : ArtLayout::meters)
        {
            const auto housing = ImageProbe::meanLevel (*image, px (meter.reduced (4.0f, 20.0f)));
            for (const auto lamp : lampLevels)
                EXPECT_GE (lamp - housing, 20.0) << meter.toString() << (image == &plain ? " plain" : " grit");
        }
    }
}

TEST_F (Faces, controlsAndCaptionsSitOnPlainFace)
{
    const juce::Rectangle<float> keepClear[]{
        ArtLayout::headerButtons,
        ArtLayout::characterButtons.expanded (4.0f),
        // The strip below the fader travel's end mark at y 412.
        ArtLayout::captionStrip.withTrimmedTop (2.0f),
        ArtLayout::releaseKnob.reduced (8.0f),
    };

    for (const auto& area : keepClear)
    {
        // A spread under 12 on both faces means the area carries no printed detail that a control
        // drawn there would cover.
        EXPECT_LT (ImageProbe::blockSpread (plain, px (area)), 12.0) << "plain " << area.toString();
        EXPECT_LT (ImageProbe::blockSpread (grit, px (area)), 12.0) << "grit " << area.toString();
    }
}

TEST_F (Faces, theWordmarkIsPrintedInTheInformationHitBoxOnly)
{
    const auto box = px (ArtLayout::wordmarkBox);
    // A spread above 60 shows printing inside the box on both faces; the strip at x 160 across the
    // top 60 units serves as the reference level.
    EXPECT_GT (ImageProbe::blockSpread (plain, box), 60.0);
    EXPECT_GT (ImageProbe::blockSpread (grit, box), 60.0);

    // Dark ink on the plain face, light on the grit face.
    EXPECT_LT (ImageProbe::meanLevel (plain, box), ImageProbe::meanLevel (plain, px ({160.0f, 0.0f, 12.0f, 60.0f})));
    EXPECT_GT (ImageProbe::meanLevel (grit, box), ImageProbe::meanLevel (grit, px ({160.0f, 0.0f, 12.0f, 60.0f})));

    // The strip at the far left of the header must stay flat, so the wordmark prints nowhere
    // there.
    EXPECT_LT (ImageProbe::blockSpread (plain, px ({0.0f, 4.0f, 32.0f, 56.0f})), 12.0);
}

TEST_F (Faces, bothFacesShareTheHeaderEdge)
{
    for (const auto* image : {&plain, &grit})
    {
        // Rows 58 to 62 are compared with row 63, and the seam must be more than 3 levels darker.
        const auto above = ImageProbe::meanLevel (*image, px ({300.0f, 58.0f, 100.0f, 4.0f}));
        const auto seam = ImageProbe::meanLevel (*image, px ({300.0f, 63.0f, 100.0f, 1.0f}));
        EXPECT_LT (seam + 3.0, above) << (image == &plain ? "plain" : "grit");
    }
}

TEST (Artwork, theThumbsTravelCentredOnTheSlots)
{
    // Thumb sizes in logical units: 72 by 40 is half the 144 by 80 pink image, and 40 by 40 half
    // the 80 by 80 white one.
    const juce::Rectangle<int> thumbs[]{{72, 40}, {40, 40}, {72, 40}};

    for (int i = 0; i < 3; ++i)
    {
        const auto area = ArtLayout::faderAreas[i].toNearestInt();

        // Position 0 must centre the thumb on faderBottom and position 1 on faderTop;
        // thumbPosition gives the top-left corner, so half the thumb's size is added to reach its
        // centre, compared in whole pixels.
        for (const auto& [p, centreY] : {std::pair{0.0, ArtLayout::faderBottom}, {1.0, ArtLayout::faderTop}})
        {
            const auto at = QuarnThumbLAF::thumbPosition (area, thumbs[i], p);
            EXPECT_EQ (at.x + thumbs[i].getWidth() / 2, (int)ArtLayout::faderColumns[i]) << i;
            EXPECT_EQ (at.y + thumbs[i].getHeight() / 2, (int)centreY) << i << " p " << p;
        }
    }
}
