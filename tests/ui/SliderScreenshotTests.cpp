#include "ImageProbe.h"
#include "SliderRig.h"
#include "UiTestClock.h"
#include "WidgetTestSupport.h"

#include "ui/controls/InlineEditLabel.h"
#include "ui/controls/InlineInputCapsule.h"
#include "ui/look/EmbeddedImage.h"
#include "ui/look/PanelPainter.h"
#include "ui/look/QuarnKnobLAF.h"
#include "ui/look/QuarnLookAndFeel.h"
#include "ui/look/QuarnSmallWhiteKnobLAF.h"
#include "ui/look/QuarnThumbLAF.h"

#include <gtest/gtest.h>

namespace
{
using SliderRig::mouseAt;

struct Background : juce::Component
{
    void paint (juce::Graphics& g) override { g.drawImageAt (image, 0, 0); }
    juce::Image image = decodeEmbeddedImage ("QUARN_BG_png");
};

struct Panel : juce::Component
{
    void paint (juce::Graphics& g) override
    {
        auto style = makeStandardPanelStyle();
        style.cornerRadius = 12.0f;
        drawPanel (g, getLocalBounds().toFloat().reduced (4.0f), style);
    }
};

int darkPixels (const juce::Image& image, juce::Rectangle<int> area)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += ImageProbe::level (image, x, y) < 60 ? 1 : 0;
    return count;
}
} // namespace

// Writes screenshots/sliders.png: the in fader showing its value in place of its caption, the
// out fader with its entry open and a typed value, the release knob with its value overlay and
// the high-pass knob with its entry open.
TEST (SliderScreenshot, faderAndKnobWithTheValueShownAndTheEntriesOpen)
{
    ScopedUiTestClock clock (1000);
    SliderRig::ParameterProcessor processor;
    SliderRig::EditorSliders rig (processor);

    QuarnLookAndFeel main;
    QuarnThumbLAF pinkThumb (decodeEmbeddedImage ("QUARN_SLIDER_PINK_png", 72, 40), {72, 40});
    QuarnThumbLAF whiteThumb (decodeEmbeddedImage ("QUARN_SLIDER_WHITE_png", 40, 40), {40, 40});
    QuarnKnobLAF knobLook (decodeEmbeddedImage ("QUARN_KNOB_WHITE_png", 96, 96));
    QuarnSmallWhiteKnobLAF smallKnobLook;

    Background background;
    Panel panelLook;
    rig.host.addAndMakeVisible (background, 0);
    background.setBounds (rig.host.getLocalBounds());
    rig.panel.addAndMakeVisible (panelLook, 0);
    panelLook.setBounds (rig.panel.getLocalBounds());

    rig.host.setLookAndFeel (&main);
    rig.inGain.setLookAndFeel (&pinkThumb);
    rig.outGain.setLookAndFeel (&pinkThumb);
    rig.clampCeil.setLookAndFeel (&whiteThumb);
    rig.release.setLookAndFeel (&knobLook);
    rig.inputHpf.setLookAndFeel (&smallKnobLook);
    rig.inputLpf.setLookAndFeel (&smallKnobLook);

    rig.inGain.setValue (-6.5, juce::sendNotificationSync);
    rig.inGain.showValueNow();
    rig.release.setValue (420.0, juce::sendNotificationSync);
    rig.release.showValueNow();

    // Each entry takes the keyboard focus as it opens: only a showing slider can.
    WidgetTest::OnScreen shown (rig.host);
    if (!shown.isShown())
        GTEST_SKIP() << "needs a display";
    rig.outGain.mouseDoubleClick (mouseAt (rig.outGain, {36, 300}, {}, 2));
    auto* capsule = rig.outGain.getActiveCapsule();
    ASSERT_NE (capsule, nullptr);
    ScopedUiTestClock::advance (60);
    capsule->timerCallback();
    capsule->getEditor().setText ("-4.5", false);

    rig.inputHpf.mouseDoubleClick (mouseAt (rig.inputHpf, {32, 32}, {}, 2));
    ASSERT_NE (rig.inputHpf.getInlineLabel(), nullptr);
    rig.inputHpf.getInlineLabel()->getCurrentTextEditor()->setText ("120", false);

    const auto shot = rig.host.createComponentSnapshot (rig.host.getLocalBounds(), true, 2.0f);

    const juce::File folder (QUARN_SCREENSHOT_DIR);
    folder.createDirectory();
    const auto file = folder.getChildFile ("sliders.png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    EXPECT_TRUE (out.openedOk() && juce::PNGImageFormat().writeImageToStream (shot, out));

    // Dark print where the value, the typed text and the overlay are, none where the caption
    // of the out fader was hidden beside its entry.
    EXPECT_GT (darkPixels (shot, {64 * 2, 416 * 2, 48 * 2, 24 * 2}), 40);  // "-6.50" for IN
    EXPECT_GT (darkPixels (shot, {216 * 2, 416 * 2, 48 * 2, 24 * 2}), 20); // "-4.5" typed
    EXPECT_GT (darkPixels (shot, {324 * 2, 164 * 2, 72 * 2, 24 * 2}), 40); // "420.00" over the knob
    EXPECT_EQ (darkPixels (shot, {194 * 2, 414 * 2, 12 * 2, 28 * 2}), 0);  // no "OUT" left of it

    for (auto* c : std::initializer_list<juce::Component*>{&rig.host, &rig.inGain, &rig.outGain, &rig.clampCeil,
                                                           &rig.release, &rig.inputHpf, &rig.inputLpf})
        c->setLookAndFeel (nullptr);
}
