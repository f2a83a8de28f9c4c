/*
 * Builds one large reference image of the editor's widgets and writes it as a PNG for a person to
 * look at; the test asserts only that the file was written and reads back at the same size.
 * window() assembles a full window from WindowLook settings through a Scene that owns every widget
 * it adds, and the row functions paint each widget class in a run of states beside a caption. All
 * animation is stepped by hand: the test clock is advanced and the shared ticker or a widget's own
 * timerCallback is run, so every render sees the same timing. Each window and row is painted into
 * an image and drawn onto the sheet at fixed coordinates.
 */
#include "WidgetTestSupport.h"

#include "ui/controls/AnimatedQuarnTextButton.h"
#include "ui/controls/BarButton.h"
#include "ui/controls/EphemeralOverlay.h"
#include "ui/controls/GritBackgroundLayer.h"
#include "ui/controls/InfoPanel.h"
#include "ui/controls/QuarnGRBar.h"
#include "ui/controls/QuarnLEDBar.h"
#include "ui/look/EmbeddedImage.h"
#include "ui/look/QuarnButtonLAF.h"
#include "ui/look/UiFonts.h"
#include "ui/look/UiPalette.h"

#include <memory>

// The editor's widgets in their states, drawn by their own classes for a person to look at:
// two windows assembled from the real widgets, then each widget's states side by side.
namespace
{
using WidgetTest::tick;

// Two meter bars fed from one PublishedMeterValues, with both channels at the same peak and the
// same gain reduction.
struct Meters
{
    // The members are already built when the body runs, so the levels are written into pairs the
    // source was given; two passes of the shared ticker, each one period long, follow before
    // anything is painted.
    Meters (float peakDb, float reductionDb)
    {
        peak[0] = peak[1] = peakDb;
        reduction[0] = reduction[1] = reductionDb;
        tick(), tick();
    }

    PublishedMeterValues::Pair peak{-100.0f, -100.0f}, reduction{0.0f, 0.0f};
    // Declared after the pairs it takes, so they exist when it is constructed; both bars below
    // read this one source.
    PublishedMeterValues source{peak, reduction, [] { return 2; }};
    QuarnGRBar gainReduction{source};
    QuarnLEDBar level{source};
};

// Every widget a window holds is owned here and released before the looks it uses.
struct Scene : juce::Component
{
    // Detaches each direct child and each recorded character button from any look-and-feel before
    // the members, characterLook among them, are destroyed.
    ~Scene() override
    {
        for (auto* c : getChildren())
            c->setLookAndFeel (nullptr);
        for (auto& b : characters)
            b->setLookAndFeel (nullptr);
    }

    // Creates a T from the remaining arguments, shows it in parent (the scene itself or a panel
    // inside it) at bounds, and hands it to owns, so the Scene deletes it whatever its parent is;
    // the returned reference lasts as long as the Scene.
    template <typename T, typename... Args>
    T& add (juce::Component& parent, juce::Rectangle<int> bounds, Args&&... args)
    {
        auto owned = std::make_unique<T> (std::forward<Args> (args)...);
        auto& c = *owned;
        parent.addAndMakeVisible (c);
        c.setBounds (bounds);
        // Released only after the component is parented and placed; owns then holds the one owning
        // pointer.
        owned.release();
        owns.add (&c);
        return c;
    }

    // For example, bar (scene, {172, 15, 34, 34}, "<", 18.0f) gives the previous-preset key with
    // the medium font at 18.
    BarButton& bar (juce::Component& parent, juce::Rectangle<int> bounds, const juce::String& text, float height)
    {
        return add<BarButton> (parent, bounds, text, UiFonts::medium (height));
    }

    // Shared by every character button of one window; the destructor detaches them from it first.
    QuarnButtonLAF characterLook;
    juce::OwnedArray<juce::Component> owns;
    juce::Array<juce::Component*> characters;
};

// One window's settings: grit face, which panels are open, bypass, and the levels both meters
// show.
struct WindowLook
{
    bool grit = false, infoOpen = false, optionsOpen = false, bypassed = false;
    float peakDb = -100.0f, reductionDb = 0.0f;
};

// Builds an 800 by 480 window from the real widgets, sets the states in look, runs the animations
// to the moment shown and returns it painted; scene and meters are local, so every widget lives
// only for this call.
juce::Image window (const WindowLook& look)
{
    Scene scene;
    scene.setBounds (0, 0, 800, 480);
    auto& bg = scene.add<GritBackgroundLayer> (scene, {0, 0, 800, 480});
    bg.setImages (decodeEmbeddedImage ("QUARN_BG_png"), decodeEmbeddedImage ("QUARN_BG_GRIT_png"));
    bg.setGritVisible (look.grit, false);

    // The seven header keys run from x 172 to 752 (702 + 50) at y 15, filling
    // ArtLayout::headerButtons so they sit on the drawn header.
    auto& prev = scene.bar (scene, {172, 15, 34, 34}, "<", 18.0f);
    auto& display = scene.bar (scene, {206, 15, 314, 34}, "Default", 17.0f);
    auto& next = scene.bar (scene, {520, 15, 34, 34}, ">", 18.0f);
    auto& slotA = scene.bar (scene, {566, 15, 34, 34}, "A", 18.0f);
    auto& slotB = scene.bar (scene, {606, 15, 34, 34}, "B", 18.0f);
    auto& options = scene.bar (scene, {654, 15, 34, 34}, "+", 23.0f);
    auto& bypass = scene.bar (scene, {702, 15, 50, 34}, "BYP", 18.0f);
    for (auto* b : {&prev, &display, &next, &slotA, &slotB, &options, &bypass})
        b->setToggleStyle();
    for (auto* b : {&prev, &display, &next})
        b->setForceLightText (true);
    // Previous and next take mirrored corner flags and the display none, so the three join as one
    // preset bar; the property marks the middle key as the display.
    prev.setCornerRadius (12.0f, true, false, true, false);
    next.setCornerRadius (12.0f, false, true, false, true);
    display.setCornerRadius (0.0f);
    display.getProperties().set ("isPresetDisplay", true);
    slotA.setSelected (true);
    options.setToggleState (look.optionsOpen, juce::dontSendNotification);
    bypass.setToggleState (look.bypassed, juce::dontSendNotification);

    // Two columns (x 424 and 504) by three rows (y 128, 176, 224) span 424 to 568 and 128 to 256,
    // as ArtLayout::characterButtons does; grit's state follows the window's grit face.
    const std::tuple<const char*, juce::Rectangle<int>, bool> characters[]{
        {"warm", {424, 128, 64, 32}, true},      {"clara", {504, 128, 64, 32}, false},
        {"trafo", {424, 176, 64, 32}, false},    {"tube", {504, 176, 64, 32}, true},
        {"grit", {424, 224, 64, 32}, look.grit}, {"fx", {504, 224, 64, 32}, false},
    };
    for (const auto& [name, bounds, on] : characters)
    {
        auto& b = scene.add<AnimatedQuarnTextButton> (scene, bounds, name);
        // Recorded in characters so the Scene can detach each one from characterLook.
        b.setLookAndFeel (&scene.characterLook);
        b.setToggleState (on, juce::dontSendNotification);
        scene.characters.add (&b);
    }

    // Owned here, not by the scene, and placed at ArtLayout::meters; declared after the scene, so
    // they are destroyed first.
    Meters meters (look.peakDb, look.reductionDb);
    scene.addAndMakeVisible (meters.gainReduction);
    scene.addAndMakeVisible (meters.level);
    meters.gainReduction.setBounds (616, 128, 48, 272);
    meters.level.setBounds (696, 128, 48, 272);

    // A click flash at its peak over the A slot.
    auto& flash = scene.add<EphemeralOverlay> (scene, slotA.getBounds());
    // Four timer steps after the start reach the peak that the overlay row's caption puts at tick
    // 4.
    flash.flash (60, 260, 0.4f, 1);
    for (int n = 0; n < 4; ++n)
        flash.timerCallback();

    if (look.bypassed)
    {
        // Covers everything under the 64-pixel header, so the header keys, BYP included, stay
        // undimmed; ten timer steps carry its fade toward the 0.8 hold.
        auto& dimmer = scene.add<EphemeralOverlay> (scene, {0, 64, 800, 416});
        dimmer.setFillColour (juce::Colours::black);
        dimmer.setCornerRadius (0.0f);
        dimmer.fadeInAndHold (150, 0.8f);
        for (int n = 0; n < 10; ++n)
            dimmer.timerCallback();
    }

    if (look.optionsOpen)
    {
        // The three filled mode keys are placed inside the panel but owned by the scene.
        auto& panel = scene.add<InfoPanel> (scene, {568, 72, 224, 280});
        scene.bar (panel, {48, 24, 128, 32}, "MODERN", 15.0f).setFilledStyle();
        scene.bar (panel, {48, 64, 128, 32}, "STEREO", 15.0f).setFilledStyle();
        scene.bar (panel, {48, 104, 128, 32}, "SAFE", 15.0f).setFilledStyle();
    }

    if (look.infoOpen)
    {
        // Information keys at y 152, 192 and 232, each filled, given custom colours and a
        // panel-grey hover colour.
        auto& panel = scene.add<InfoPanel> (scene, {8, 72, 240, 288});
        for (const auto& [text, y] :
             {std::pair ("MANUAL", 152), std::pair ("WEBSITE", 192), std::pair ("SHORTCUTS", 232)})
        {
            auto& b = scene.bar (panel, {56, y, 128, 32}, text, 15.0f);
            b.setFilledStyle();
            b.setCustomColours (UiPalette::controlFill, juce::Colours::white);
            b.setHoverColour (UiPalette::panelGrey);
        }
    }

    // One last 200 ms step of the clock with one ticker pass, after every state is set and before
    // the scene is painted.
    tick (200);
    return WidgetTest::paint (scene);
}

void caption (juce::Graphics& g, const juce::String& text, int x, int y)
{
    g.setColour (juce::Colours::white);
    g.setFont (UiFonts::bold (14.0f));
    // The 1600-wide box lets long captions run to the sheet's right edge.
    g.drawText (text, x, y, 1600, 20, juce::Justification::centredLeft);
}

// Paints c alone and draws it at x, y over a ground reaching 6 pixels past it on every side; the
// default ground is the plain face's top colour.
void place (juce::Graphics& g, juce::Component& c, int x, int y, juce::Colour ground = juce::Colour (0xfff2f0e9))
{
    g.setColour (ground);
    g.fillRect (x - 6, y - 6, c.getWidth() + 12, c.getHeight() + 12);
    g.drawImageAt (WidgetTest::paint (c), x, y);
}

void barButtonRows (juce::Graphics& g, int y)
{
    caption (g, "toggle style (header): rest, hover 0.5, hover 1, on, selected, disabled, disabled on", 10, y);
    for (int i = 0; i < 7; ++i)
    {
        BarButton b ("BYP", UiFonts::medium (18.0f));
        b.setBounds (0, 0, 50, 34);
        b.setToggleStyle();
        // By index: 0 rests, 1 and 2 hover half and fully, 3 and 6 are on, 4 is selected, 5 and 6
        // are disabled; each key gets one 150 ms ticker step before it is painted.
        b.animateHoverTo (i == 1 ? 0.5f : i == 2 ? 1.0f : 0.0f);
        b.setToggleState (i == 3 || i == 6, juce::dontSendNotification);
        b.setSelected (i == 4);
        b.setEnabled (i < 5);
        tick (150);
        place (g, b, 16 + i * 70, y + 28);
    }

    caption (g, "preset bar: short and overflowing names", 520, y);
    for (int row = 0; row < 2; ++row)
    {
        juce::Component bar;
        // The holder is 34 + 314 + 34 = 382 wide; the second row's name is far too long for the
        // display.
        bar.setBounds (0, 0, 382, 34);
        BarButton prev ("<", UiFonts::medium (18.0f)), next (">", UiFonts::medium (18.0f)),
            display (row == 0 ? "Default" : "A preset with a name far too long to fit the display",
                     UiFonts::medium (17.0f));
        for (auto* b : {&prev, &display, &next})
        {
            b->setToggleStyle();
            b->setForceLightText (true);
            bar.addAndMakeVisible (b);
        }
        prev.setBounds (0, 0, 34, 34);
        display.setBounds (34, 0, 314, 34);
        next.setBounds (348, 0, 34, 34);
        prev.setCornerRadius (12.0f, true, false, true, false);
        next.setCornerRadius (12.0f, false, true, false, true);
        display.setCornerRadius (0.0f);
        display.getProperties().set ("isPresetDisplay", true);
        place (g, bar, 526 + row * 400, y + 28);
    }

    caption (g,
             "on a panel - filled: default, hovered, custom, custom hovered, disabled, disabled custom; plain: rest, "
             "hover ring half, full, no ring",
             10, y + 76);
    InfoPanel panel;
    panel.setBounds (0, 0, 1420, 64);
    juce::OwnedArray<BarButton> buttons;
    // Indices 0 to 5 are filled, 6 to 9 plain. Traced: 2, 3 and 5 get pink-on-dark custom colours,
    // 1 and 3 a grey hover colour and full hover, 4 and 5 are disabled, 7 hovers half, 8 fully,
    // and 9 fully with its ring off. One 150 ms step serves all ten.
    for (int i = 0; i < 10; ++i)
    {
        auto* b = buttons.add (new BarButton (i < 6 ? "MANUAL" : "PLAIN", UiFonts::medium (15.0f)));
        panel.addAndMakeVisible (b);
        b->setBounds (16 + i * 140, 16, 128, 32);
        if (i < 6)
            b->setFilledStyle();
        if (i == 2 || i == 3 || i == 5)
            b->setCustomColours (UiPalette::accentPink, UiPalette::backgroundDark);
        if (i == 1 || i == 3)
            b->setHoverColour (UiPalette::panelGrey);
        if (i == 9)
            b->setShowHoverRing (false);
        b->setEnabled (i != 4 && i != 5);
        b->animateHoverTo (i == 1 || i == 3 || i == 8 || i == 9 ? 1.0f : i == 7 ? 0.5f : 0.0f);
    }
    tick (150);
    // The panel sits on the sheet's own grey.
    place (g, panel, 16, y + 104, juce::Colour (0xff8a8a8a));
}

void characterRow (juce::Graphics& g, int y)
{
    // 0 off, 1 on, 2 and 3 held down off and on, 4 to 7 switched from off to on and caught 16 + (i
    // - 4) * 32 ms later: 16, 48, 80, 112.
    caption (g, "character buttons: off, on, pressed off, pressed on, off to on at 16, 48, 80, 112 ms", 10, y);
    QuarnButtonLAF look;
    for (int i = 0; i < 8; ++i)
    {
        AnimatedQuarnTextButton b ("clara");
        b.setBounds (0, 0, 64, 32);
        b.setVisible (true);
        b.setLookAndFeel (&look);
        b.setToggleState (i == 1 || i == 3, juce::dontSendNotification);
        if (i == 2 || i == 3)
            b.setState (juce::Button::buttonDown);
        // Each button first sees a ticker pass at the current time, then one 200 ms later; the
        // toggled ones repeat this with the shorter step after the toggle.
        tick (0);
        tick (200);
        if (i >= 4)
        {
            b.setToggleState (true, juce::dontSendNotification);
            tick (0);
            tick ((juce::uint32) (16 + (i - 4) * 32));
        }
        place (g, b, 16 + i * 84, y + 28);
        // Detached before b goes out of scope; look lasts the whole row.
        b.setLookAndFeel (nullptr);
    }
}

void overlayRow (juce::Graphics& g, int y)
{
    caption (g,
             "flashes at ticks 0, 2, 4 (peak), 10: click flash (class defaults) over A, character flash over a "
             "button, preset flash over the display",
             10, y);
    // Stage 0 starts no flash, so the overlay stays hidden as addChildComponent left it.
    const int ticks[]{0, 2, 4, 10};
    QuarnButtonLAF look;
    for (int kind = 0; kind < 3; ++kind)
        for (int i = 0; i < 4; ++i)
        {
            juce::Component holder;
            holder.setBounds (0, 0, kind == 2 ? 160 : 64, 34);
            BarButton bar (kind == 0 ? "A" : "Default", UiFonts::medium (18.0f));
            AnimatedQuarnTextButton character ("warm");
            // Both buttons are built each time but only one is added; the cast gives the
            // conditional one common type.
            juce::Component& under = kind == 1 ? static_cast<juce::Component&> (character) : bar;
            bar.setToggleStyle();
            bar.setForceLightText (true);
            character.setLookAndFeel (&look);
            holder.addAndMakeVisible (under);
            // The A key sits 15 in from the left, centred in 64 (15 + 34 + 15); the other kinds
            // fill the holder.
            under.setBounds (kind == 0 ? juce::Rectangle<int> (15, 0, 34, 34) : holder.getLocalBounds());

            EphemeralOverlay flash;
            holder.addChildComponent (flash);
            flash.setBounds (under.getBounds());
            // The character flash is translucent white peaking at 0.6; the preset flash is solid
            // white at 0.4 with square corners, like its display.
            if (kind == 1)
                flash.setFillColour (juce::Colours::white.withAlpha ((juce::uint8)0x66));
            if (kind == 2)
            {
                flash.setFillColour (juce::Colours::white);
                flash.setCornerRadius (0.0f);
                bar.setCornerRadius (0.0f);
            }

            if (ticks[i] > 0)
                flash.flash (60, 260, kind == 1 ? 0.6f : 0.4f, 1);
            for (int n = 0; n < ticks[i]; ++n)
                flash.timerCallback();

            // Kinds start 380 apart and stages step 84, or 180 for the wide preset holder; the
            // last lands at 16 + 760 + 540 = 1316.
            place (g, holder, 16 + kind * 380 + i * (kind == 2 ? 180 : 84), y + 28);
            character.setLookAndFeel (nullptr);
        }
}

void gritRow (juce::Graphics& g, int y)
{
    caption (g, "grit background fading in: 0, 48, 96, 150 ms", 10, y);
    GritBackgroundLayer layer;
    layer.setBounds (0, 0, 800, 480);
    layer.setImages (decodeEmbeddedImage ("QUARN_BG_png"), decodeEmbeddedImage ("QUARN_BG_GRIT_png"));
    layer.setGritVisible (true, true);
    for (int i = 0; i < 4; ++i)
    {
        // Steps of 0, 48, 48 and 54 ms total 0, 48, 96 and 150, as captioned, with one
        // timerCallback after each.
        ScopedUiTestClock::advance (i == 0 ? 0 : i == 3 ? 54 : 48);
        layer.timerCallback();
        // Each 800 by 480 frame is drawn at two fifths, 320 by 192, 340 apart.
        g.drawImage (WidgetTest::paint (layer), {16.0f + (float)i * 340.0f, (float)y + 28.0f, 320.0f, 192.0f});
    }
}

void meterRow (juce::Graphics& g, int y)
{
    caption (g,
             "meters over their housings (reduction | level): 0 | -100, -1.5 | -50, -5 | -20, -10 | -11, -18 | -5, "
             "-30 | -0.1 dBFS; stereo -8/-2 | -3/-40",
             10, y);
    const auto face = decodeEmbeddedImage ("QUARN_BG_png");
    // Read as reduction left, reduction right, peak left, peak right; only the last pair differs
    // between channels.
    const std::tuple<float, float, float, float> levels[]{
        {0, 0, -100, -100}, {-1.5f, -1.5f, -50, -50}, {-5, -5, -20, -20}, {-10, -10, -11, -11},
        {-18, -18, -5, -5}, {-30, -30, -0.1f, -0.1f}, {-8, -2, -3, -40},
    };
    for (int i = 0; i < 7; ++i)
    {
        const auto& [grLeft, grRight, peakLeft, peakRight] = levels[i];
        juce::Component holder;
        holder.setBounds (0, 0, 160, 300);
        PublishedMeterValues::Pair peak{peakLeft, peakRight}, reduction{grLeft, grRight};
        PublishedMeterValues source (peak, reduction, [] { return 2; });
        QuarnGRBar gr (source);
        QuarnLEDBar led (source);
        holder.addAndMakeVisible (gr);
        holder.addAndMakeVisible (led);
        gr.setBounds (16, 14, 48, 272);
        led.setBounds (96, 14, 48, 272);
        // Two ticker steps after the bars are built, as in Meters.
        tick(), tick();

        const auto x = 16 + i * 180, top = y + 28;
        // Taking the image at twice the window's scale, source 1200, 228, 320 by 600 is the
        // window's 600, 114, 160 by 300; the bars at 16 and 96, 14 then fall on 616 and 696, 128,
        // the ArtLayout::meters positions.
        g.drawImage (face, x, top, 160, 300, 1200, 228, 320, 600);
        g.drawImageAt (WidgetTest::paint (holder), x, top);
    }
}
} // namespace

TEST (WidgetSheet, writesEveryWidgetInItsStatesToTheBuildFolder)
{
    // Gives the test clock a fixed start for every animation step below.
    ScopedUiTestClock clock{50000};

    juce::Image sheet (juce::Image::ARGB, 1660, 1760, true, juce::SoftwareImageType());
    {
        juce::Graphics g (sheet);
        g.fillAll (juce::Colour (0xff8a8a8a));

        // WindowLook fields run grit, infoOpen, optionsOpen, bypassed, peakDb, reductionDb; -7 and
        // -20 show as 7 and 20 dB of reduction. The 800-wide windows sit at x 10 and 840.
        caption (g, "window: plain, information panel open, -11 dBFS, 7 dB reduction, flash over A", 10, 4);
        g.drawImageAt (window ({false, true, false, false, -11.0f, -7.0f}), 10, 28);
        caption (g, "window: grit on, options open, bypassed, 0 dBFS, 20 dB reduction", 840, 4);
        g.drawImageAt (window ({true, false, true, true, 0.0f, -20.0f}), 840, 28);

        // The rows begin below the windows, which span y 28 to 508.
        barButtonRows (g, 530);
        characterRow (g, 720);
        overlayRow (g, 800);
        gritRow (g, 880);
        meterRow (g, 1120);
    }

    const juce::File folder (QUARN_SCREENSHOT_DIR);
    folder.createDirectory();
    const auto file = folder.getChildFile ("ui-widgets.png");
    // Deleting any earlier file means the read-back can pass only on this run's image.
    file.deleteFile();
    {
        // Scoped so the stream is closed before the file is read back.
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (sheet, out));
    }

    const auto back = juce::ImageFileFormat::loadFrom (file);
    ASSERT_TRUE (back.isValid());
    EXPECT_EQ (back.getWidth(), sheet.getWidth());
    EXPECT_EQ (back.getHeight(), sheet.getHeight());
}
