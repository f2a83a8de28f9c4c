#include "WidgetTestSupport.h"

#include "ImageProbe.h"
#include "ui/controls/GritBackgroundLayer.h"
#include "ui/look/EmbeddedImage.h"
#include "ui/look/UiPalette.h"

#include <future>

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

// The editor hands over faces still decoding. Until Grit shows, a paint must not wait for the grit
// face (here it never arrives until the end); once shown, each face paints as if handed over whole.
TEST_F (GritLayerTest, facesStillDecodingAreWaitedForOnlyWhenShown)
{
    const auto plain = juce::Colour (0xffe0e0e0), grit = juce::Colour (0xff202020);
    std::promise<juce::Image> plainDecoded, gritDecoded;
    layer.setImages (plainDecoded.get_future().share(), gritDecoded.get_future().share());
    plainDecoded.set_value (flat (plain));

    EXPECT_TRUE (WidgetTest::near (WidgetTest::paint (layer).getPixelAt (40, 24), plain));
    layer.setGritVisible (true, true);
    EXPECT_TRUE (WidgetTest::near (WidgetTest::paint (layer).getPixelAt (40, 24), plain)) << "not faded in yet";

    gritDecoded.set_value (flat (grit));
    step (150);
    EXPECT_TRUE (WidgetTest::near (WidgetTest::paint (layer).getPixelAt (40, 24), grit));

    layer.setImages (flat (grit), flat (plain));
    EXPECT_TRUE (WidgetTest::near (WidgetTest::paint (layer).getPixelAt (40, 24), plain)) << "whole faces replace them";
}

namespace
{
// The real faces stretched over the whole window, as the layer drew them at each paint before it
// kept them resampled.
juce::Image stretchedFaces (const juce::Image& plain, const juce::Image& grit, float gritOpacity, float scale)
{
    auto image = ImageProbe::canvas (juce::roundToInt (800 * scale), juce::roundToInt (480 * scale));
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    const juce::Rectangle<float> bounds (800.0f, 480.0f);
    g.drawImage (plain, bounds, juce::RectanglePlacement::stretchToFit);
    if (gritOpacity > 0.001f)
    {
        g.setOpacity (gritOpacity);
        g.drawImage (grit, bounds, juce::RectanglePlacement::stretchToFit);
    }
    return image;
}

// The layer painted into the given area only, as a repaint of part of the window draws it.
juce::Image paintArea (GritBackgroundLayer& layer, juce::Rectangle<int> area, float scale)
{
    auto image = ImageProbe::canvas (juce::roundToInt (800 * scale), juce::roundToInt (480 * scale));
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    g.reduceClipRegion (area);
    layer.paint (g);
    return image;
}

// The pixels an area covers wholly: at 1.5 its edges cover some only in part.
juce::Rectangle<int> pixelsWithin (juce::Rectangle<int> area, float scale)
{
    const auto f = area.toFloat() * scale;
    return juce::Rectangle<int>::leftTopRightBottom ((int)std::ceil (f.getX()), (int)std::ceil (f.getY()),
                                                     (int)std::floor (f.getRight()), (int)std::floor (f.getBottom()));
}

// Pixels whose channels differ by more than the tolerance.
int pixelsDiffering (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area, int tolerance)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            const auto far = [tolerance] (juce::uint8 u, juce::uint8 v)
            { return std::abs ((int)u - (int)v) > tolerance; };
            count += far (p.getAlpha(), q.getAlpha()) || far (p.getRed(), q.getRed()) ||
                             far (p.getGreen(), q.getGreen()) || far (p.getBlue(), q.getBlue())
                         ? 1
                         : 0;
        }
    return count;
}
} // namespace

// The meters repaint small areas over the background many times a second; whatever the layer keeps
// to make that cheap, each pixel it paints is the one stretching both faces over the whole window
// gives, the edges the stretched faces cover only in part included. Only while the grit face fades
// may a part repainted differ by one level: JUCE's blend at part opacity rounds differently in a
// part of the window than over all of it (stretching the faces again did so too).
TEST (GritLayerPixels, everyRepaintGivesThePixelsOfStretchingTheFacesAgain)
{
    const auto plain = decodeEmbeddedImage ("QUARN_BG_png"), grit = decodeEmbeddedImage ("QUARN_BG_GRIT_png");
    ASSERT_TRUE (plain.isValid() && grit.isValid());
    const juce::Rectangle<int> areas[]{
        {0, 0, 800, 480}, {708, 150, 48, 272}, {3, 7, 101, 33}, {799, 0, 1, 480}, {0, 479, 800, 1}};

    for (const auto scale : {1.0f, 2.0f, 1.5f})
        for (const auto fadedMs : {0u, 55u, 150u})
        {
            ScopedUiTestClock clock{20000};
            GritBackgroundLayer layer;
            layer.setBounds (0, 0, 800, 480);
            layer.setImages (plain, grit);
            layer.setGritVisible (true, true);
            ScopedUiTestClock::advance (fadedMs);
            layer.timerCallback();

            const auto expected = stretchedFaces (plain, grit, layer.getGritOpacity(), scale);
            const auto fading = fadedMs > 0 && fadedMs < 150;
            for (int pass = 0; pass < 2; ++pass)
                for (const auto& area : areas)
                    EXPECT_EQ (pixelsDiffering (paintArea (layer, area, scale), expected, pixelsWithin (area, scale),
                                                fading && area != areas[0] ? 1 : 0),
                               0)
                        << "scale " << scale << ", grit " << layer.getGritOpacity() << ", area " << area.toString()
                        << ", pass " << pass;
        }
}
