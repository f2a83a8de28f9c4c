/*
 * Sets every look on a component laid out as in an editor, paints them all, then takes the looks
 * off again. The test passes if nothing fails while painting or tearing down. The looks are
 * declared before the components, so the components are destroyed first. Each look set on a
 * component is also cleared explicitly before any look goes out of scope. The caption and the
 * panel get no look of their own and paint through the window's main look.
 */
#include "ImageProbe.h"

#include "ui/common/UiTicker.h"
#include "ui/look/EmbeddedImage.h"
#include "ui/look/HalvexHitboxLNF.h"
#include "ui/look/PanelPainter.h"
#include "ui/look/QuarnButtonLAF.h"
#include "ui/look/QuarnKnobLAF.h"
#include "ui/look/QuarnSmallWhiteKnobLAF.h"
#include "ui/look/QuarnThumbLAF.h"
#include "ui/look/TransparentCalloutLaf_Global.h"

#include <gtest/gtest.h>

namespace
{
// Paints the standard panel style with a 12 px corner radius over its whole bounds.
struct Panel : juce::Component
{
    void paint (juce::Graphics& g) override
    {
        auto style = makeStandardPanelStyle();
        style.cornerRadius = 12.0f;
        drawPanel (g, getLocalBounds().toFloat(), style);
    }
};

// Joins the ticker as a client when constructed and repaints on every tick, so a ticker client is
// alive while the test tears down.
struct Animated : juce::Component, TamUiTicker::Client
{
    Animated() { ticker->addClient (this); }
    void tick() override { repaint(); }
};
} // namespace

// Run in a Debug build, this is where JUCE would assert about a look-and-feel deleted while in
// use, a font built from both a name and a typeface, or a timer left running at shutdown.
TEST (LookLifetime, everyLookIsSetOnComponentsPaintedAndReleasedInTheEditorsOrder)
{
    juce::Component window;
    window.setSize (800, 480);

    QuarnLookAndFeel main;
    QuarnButtonLAF buttonLook;
    auto knobLook = std::make_unique<QuarnKnobLAF> (decodeEmbeddedImage ("QUARN_KNOB_WHITE_png", 96, 96));
    auto smallKnobLook = std::make_unique<QuarnSmallWhiteKnobLAF>();
    auto thumbLook = std::make_unique<QuarnThumbLAF> (decodeEmbeddedImage ("QUARN_SLIDER_PINK_png", 72, 40),
                                                      juce::Rectangle<int> (72, 40));
    auto hitboxLook = std::make_unique<HalvexHitboxLNF>();
    auto calloutLook = std::make_unique<TransparentCalloutLaf_Global>();

    juce::TextButton character ("warm"), hitbox;
    juce::Slider knob (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    juce::Slider smallKnob (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    juce::Slider fader (juce::Slider::LinearVertical, juce::Slider::NoTextBox);
    juce::Label caption ({}, "IN");
    Panel panel;
    Animated animated;

    // The bounds place each component where an editor would. The animated component only needs a
    // nonzero size.
    const std::pair<juce::Component*, juce::Rectangle<int>> layout[]{
        {&character, {424, 128, 64, 32}}, {&hitbox, {32, 0, 128, 64}}, {&knob, {312, 128, 96, 96}},
        {&smallKnob, {600, 300, 64, 64}}, {&fader, {41, 96, 72, 336}}, {&caption, {32, 412, 96, 32}},
        {&panel, {8, 72, 240, 288}},      {&animated, {0, 0, 10, 10}},
    };

    for (const auto& [component, bounds] : layout)
    {
        window.addAndMakeVisible (component);
        component->setBounds (bounds);
    }

    // The window's look is inherited by children that have none of their own, such as the caption
    // and the panel.
    window.setLookAndFeel (&main);
    character.setLookAndFeel (&buttonLook);
    hitbox.setLookAndFeel (hitboxLook.get());
    knob.setLookAndFeel (knobLook.get());
    smallKnob.setLookAndFeel (smallKnobLook.get());
    fader.setLookAndFeel (thumbLook.get());
    animated.setLookAndFeel (calloutLook.get());

    // Painting the snapshot runs every look's drawing code once.
    const auto shot = window.createComponentSnapshot (window.getLocalBounds());
    // The probes fall inside the knob's centre, the lower left region where the caption lies over
    // the fader, and the centre of the character button.
    EXPECT_GT (ImageProbe::alpha (shot, 360, 176), 200);
    EXPECT_GT (ImageProbe::alpha (shot, 80, 412), 200);
    EXPECT_GT (ImageProbe::alpha (shot, 456, 144), 200);

    // The window and every component that got its own look are reset to nullptr before the looks
    // are destroyed.
    for (auto* component :
         std::initializer_list<juce::Component*>{&window, &character, &hitbox, &knob, &smallKnob, &fader, &animated})
        component->setLookAndFeel (nullptr);
}
