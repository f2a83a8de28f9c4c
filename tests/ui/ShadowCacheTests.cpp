/*
 * Checks the shared shadow image cache. getCachedShadowImage returns one image for each distinct
 * width, height, radius, colour and blur. drawCachedShadow places such an image by its spread and
 * offset and paints it with the Graphics context's current fill. The fixture empties the singleton
 * before each test, since entries persist between tests and every count checked here starts from
 * zero.
 */
#include "ImageProbe.h"

#include "ui/look/PanelPainter.h"
#include "ui/look/ShadowCache.h"

#include <gtest/gtest.h>

namespace
{
const auto shadowBlack = juce::Colours::black.withAlpha ((juce::uint8)0x7a);

struct ShadowCacheTest : ::testing::Test
{
    void SetUp() override { ShadowCache::getInstance()->clear(); }
    size_t cached() const { return ShadowCache::getInstance()->size(); }
};
} // namespace

TEST_F (ShadowCacheTest, aTransparentShadowDrawsNothingAndCachesNothing)
{
    auto image = ImageProbe::canvas (100, 100, juce::Colours::white);
    juce::Graphics g (image);

    drawCachedShadow (g, {20.0f, 20.0f, 60.0f, 60.0f}, 12.0f, juce::Colours::transparentBlack, 10, 0.0f, 0.0f);

    EXPECT_EQ (cached(), 0u);
    EXPECT_EQ (image.getPixelAt (50, 50), juce::Colour (juce::Colours::white));
}

TEST_F (ShadowCacheTest, sameSizeRadiusColourAndBlurShareOneImage)
{
    const auto& first = getCachedShadowImage (200, 100, 12.0f, shadowBlack, 20);
    const auto& again = getCachedShadowImage (200, 100, 12.0f, shadowBlack, 20);
    // A radius 0.004 away still hits the same entry, while 12.01 among the misses below does not.
    const auto& nearRadius = getCachedShadowImage (200, 100, 12.004f, shadowBlack, 20);

    EXPECT_EQ (&first, &again);
    EXPECT_EQ (&first, &nearRadius);
    EXPECT_EQ (cached(), 1u);

    const std::tuple<int, int, float, juce::Colour, int> misses[]{
        {201, 100, 12.0f, shadowBlack, 20},  {200, 101, 12.0f, shadowBlack, 20},
        {200, 100, 12.01f, shadowBlack, 20}, {200, 100, 12.0f, shadowBlack.withAlpha (0.5f), 20},
        {200, 100, 12.0f, shadowBlack, 21},
    };

    for (const auto& [w, h, r, colour, blur] : misses)
        EXPECT_NE (&getCachedShadowImage (w, h, r, colour, blur), &first) << w << "x" << h << " r" << r << " b" << blur;

    // Each of the five misses differs from the first in one key field, so each adds an entry: 1 +
    // 5 = 6.
    EXPECT_EQ (cached(), 6u);
}

TEST_F (ShadowCacheTest, blursBelowTwoCountAsTwoInTheKeyAndTheMargin)
{
    const auto& two = getCachedShadowImage (50, 40, 12.0f, shadowBlack, 2);

    for (const auto blur : {0, 1, -3})
        EXPECT_EQ (&getCachedShadowImage (50, 40, 12.0f, shadowBlack, blur), &two) << blur;

    EXPECT_EQ (cached(), 1u);
    // The margin on each side follows 2 × blur + 6: 2 × 2 + 6 = 10 here, and 2 × 300 + 6 = 606 in
    // the next test.
    EXPECT_EQ (two.getWidth(), 50 + 2 * 10);
    EXPECT_EQ (two.getHeight(), 40 + 2 * 10);
}

TEST_F (ShadowCacheTest, aBlurAbove254KeepsItsOwnMargin)
{
    const auto& wide = getCachedShadowImage (10, 10, 4.0f, shadowBlack, 300);
    EXPECT_EQ (wide.getWidth(), 10 + 2 * 606);
    EXPECT_NE (&wide, &getCachedShadowImage (10, 10, 4.0f, shadowBlack, 254));
}

TEST_F (ShadowCacheTest, anEmptyPanelStillCastsAOnePixelShape)
{
    auto image = ImageProbe::canvas (100, 100, juce::Colours::white);
    juce::Graphics g (image);

    drawCachedShadow (g, {50.0f, 50.0f, 0.0f, 0.0f}, 12.0f, shadowBlack, 2, 0.0f, 0.0f);

    ASSERT_EQ (cached(), 1u);
    // A zero-sized lookup lands on the entry the empty rectangle made, 1 + 2 × 10 pixels wide, so
    // the count stays at one.
    const auto& shape = getCachedShadowImage (0, 0, 12.0f, shadowBlack, 2);
    EXPECT_EQ (shape.getWidth(), 1 + 2 * 10);
    EXPECT_EQ (cached(), 1u);
}

TEST_F (ShadowCacheTest, aShadowIsPlacedByItsSpreadAndOffsetAndPaintsWithTheCurrentFill)
{
    auto image = ImageProbe::canvas (200, 200, juce::Colours::white);
    juce::Graphics g (image);
    g.setColour (juce::Colours::black);

    // Red with full alpha still paints black: only the image's alpha is used.
    drawCachedShadow (g, {60.0f, 60.0f, 80.0f, 60.0f}, 0.0f, juce::Colours::red, 2, 10.0f, 20.0f);

    // The shape spans x 50..150 and y 70..150 (grown by 10, moved down by 20).
    EXPECT_EQ (image.getPixelAt (100, 110), juce::Colour (juce::Colours::black));
    EXPECT_EQ (ImageProbe::level (image, 100, 60), 255);
    EXPECT_EQ (ImageProbe::level (image, 100, 160), 255);
    EXPECT_EQ (ImageProbe::level (image, 40, 110), 255);
    // Rows 75 and 146 lie within the shape's rows 70 to 150, so they are dark even with the edge
    // blur.
    EXPECT_LT (ImageProbe::level (image, 100, 75), 40);
    EXPECT_LT (ImageProbe::level (image, 100, 146), 40);
}
