/*
 * Checks the information panel, the full-window layer that closes it, and the hitbox that toggles
 * it. DismissTest lays the panel and the layer into one window, points the layer at the panel and
 * counts dismissals, so each hit test can compare the layer's own answer with what the window
 * finds at that point. The hitbox tests step the shared test clock with WidgetTest::tick, then
 * read the hover amount and the painted tint.
 */
#include "WidgetTestSupport.h"

#include "ui/common/Smoothstep.h"
#include "ui/controls/InfoPanel.h"
#include "ui/controls/InfoPanelDismissLayer.h"
#include "ui/controls/InfoPanelToggleHitbox.h"
#include "ui/look/HalvexHitboxLNF.h"

namespace
{
// The window's information panel with the layer that closes it, as the editor lays them out.
struct DismissTest : ::testing::Test
{
    DismissTest()
    {
        window.setBounds (0, 0, 800, 480);
        window.setVisible (true);
        // The layer is added after the panel, so it sits in front. The window asks the layer
        // first, and the point falls through to the panel only where the layer's hitTest refuses
        // it.
        window.addAndMakeVisible (panel);
        window.addAndMakeVisible (layer);
        panel.setBounds (8, 72, 240, 288);
        layer.setBounds (window.getLocalBounds());
        layer.panel = &panel;
        layer.onDismiss = [this] { ++dismissals; };
    }

    juce::Component window;
    InfoPanel panel;
    InfoPanelDismissLayer layer;
    int dismissals = 0;
};
} // namespace

TEST_F (DismissTest, clicksOnTheVisiblePanelPassAndEveryOtherPointIsCaught)
{
    // The panel covers x 8 to 247 and y 72 to 359. These points sit on its first and last pixels
    // and one pixel outside each edge.
    const std::tuple<int, int, bool> points[]{
        {8, 72, false}, {100, 200, false}, {247, 359, false}, {248, 200, true}, {100, 360, true},
        {7, 200, true}, {100, 71, true},   {0, 0, true},      {799, 479, true}, {600, 300, true},
    };

    for (const auto& [x, y, caught] : points)
    {
        EXPECT_EQ (layer.hitTest (x, y), caught) << x << ", " << y;
        // The cast gives both arms of the conditional one pointer type.
        EXPECT_EQ (window.getComponentAt (x, y), caught ? static_cast<juce::Component*> (&layer) : &panel)
            << x << ", " << y;
    }
}

TEST_F (DismissTest, aHiddenOrMissingPanelLetsTheLayerCatchEverything)
{
    panel.setVisible (false);
    EXPECT_TRUE (layer.hitTest (100, 200));

    layer.panel = nullptr;
    EXPECT_TRUE (layer.hitTest (100, 200));
}

TEST_F (DismissTest, aClickOnTheLayerDismissesAndChildrenNeverTakeClicks)
{
    layer.mouseDown (WidgetTest::mouse (layer));
    EXPECT_EQ (dismissals, 1);

    layer.onDismiss = nullptr;
    layer.mouseDown (WidgetTest::mouse (layer));

    // Both flags start opposite to the expected answer, so the checks prove the call writes each
    // of them.
    bool self = false, children = true;
    layer.getInterceptsMouseClicks (self, children);
    EXPECT_TRUE (self);
    EXPECT_FALSE (children);
}

TEST (InfoPanel, paintsARoundedGlassPanelWithTransparentCorners)
{
    InfoPanel panel;
    panel.setBounds (0, 0, 240, 288);
    const auto image = WidgetTest::paint (panel);

    // An opaque centre and a clear corner pixel show that the corners are rounded off.
    EXPECT_GT (image.getPixelAt (120, 144).getAlpha(), 200);
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
}

TEST (InfoPanelToggleHitbox, darkensOverA150MsHoverFadeAndFadesBackWhenLeft)
{
    ScopedUiTestClock clock{9000};
    InfoPanelToggleHitbox hitbox;
    hitbox.setBounds (32, 0, 128, 64);
    hitbox.setVisible (true);

    hitbox.mouseEnter (WidgetTest::mouse (hitbox));
    WidgetTest::tick (75);
    EXPECT_NEAR (hitbox.getHoverAmount(), 0.5f, 1e-5f);
    WidgetTest::tick (75);
    EXPECT_FLOAT_EQ (hitbox.getHoverAmount(), 1.0f);
    // Once the fade has ended, the hitbox is no longer registered with the ticker.
    EXPECT_EQ (TamUiTicker::getInstance()->getNumClients(), 0);

    HalvexHitboxLNF look;
    hitbox.setLookAndFeel (&look);
    const auto hovered = WidgetTest::paint (hitbox).getPixelAt (64, 32);
    EXPECT_EQ (hovered.getAlpha(), HalvexHitboxLNF::tintAlpha (1.0f));

    hitbox.mouseExit (WidgetTest::mouse (hitbox));
    WidgetTest::tick (48);
    EXPECT_NEAR (hitbox.getHoverAmount(), 1.0f - smoothstep (48.0f / 150.0f), 1e-5f);
    WidgetTest::tick (102);
    EXPECT_EQ (WidgetTest::paint (hitbox).getPixelAt (64, 32).getAlpha(), 0);
    // look is declared after hitbox and so is destroyed first, which is why the hitbox has to let
    // go of it here.
    hitbox.setLookAndFeel (nullptr);
}

TEST (InfoPanelToggleHitbox, aClickTogglesThroughItsCallbackAndLightsIt)
{
    ScopedUiTestClock clock{9000};
    InfoPanelToggleHitbox hitbox;
    hitbox.setBounds (32, 0, 128, 64);
    hitbox.setVisible (true);
    int clicks = 0;
    hitbox.onClick = [&] { ++clicks; };

    hitbox.mouseDown (WidgetTest::mouse (hitbox, WidgetTest::leftButton()));
    hitbox.mouseUp (WidgetTest::mouse (hitbox, WidgetTest::leftButton()));
    WidgetTest::tick (150);

    EXPECT_EQ (clicks, 1);
    // The click alone, with no mouseEnter, brings the hover amount to full after 150 ms.
    EXPECT_FLOAT_EQ (hitbox.getHoverAmount(), 1.0f);
}
