/*
 * Renders images for a person to inspect rather than making assertions. mockWindow paints the 800
 * by 480 editor at a given scale with its art, faders, knob, character buttons, header and meter
 * mock-ups. sheet lays out the raw art, panels, knob and thumb looks, and button states on one
 * 1640 by 1420 image. Both decode their art afresh through Art, draw controls by building
 * throwaway JUCE sliders or buttons and calling look-and-feel draw methods directly, and place
 * everything at fixed pixel coordinates.
 */
#include "ContactSheet.h"

#include "ArtLayout.h"
#include "ui/look/EmbeddedImage.h"
#include "ui/look/PanelPainter.h"
#include "ui/look/QuarnButtonLAF.h"
#include "ui/look/QuarnKnobLAF.h"
#include "ui/look/QuarnSmallWhiteKnobLAF.h"
#include "ui/look/QuarnThumbLAF.h"
#include "ui/look/UiFonts.h"
#include "ui/look/UiPalette.h"

namespace
{
// Each instance decodes its images anew. The knob and thumbs get explicit sizes, and the thumb
// sizes match those passed to QuarnThumbLAF below.
struct Art
{
    juce::Image plain = decodeEmbeddedImage ("QUARN_BG_png");
    juce::Image grit = decodeEmbeddedImage ("QUARN_BG_GRIT_png");
    juce::Image knob = decodeEmbeddedImage ("QUARN_KNOB_WHITE_png", 96, 96);
    juce::Image whiteThumb = decodeEmbeddedImage ("QUARN_SLIDER_WHITE_png", 40, 40);
    juce::Image pinkThumb = decodeEmbeddedImage ("QUARN_SLIDER_PINK_png", 72, 40);
};

// The slider exists only to carry the 0..1 value to the look. The sliderPos, minSliderPos and
// maxSliderPos arguments are all passed as 0.
void drawFader (juce::Graphics& g, juce::LookAndFeel_V4& look, juce::Rectangle<int> area, double proportion)
{
    juce::Slider slider (juce::Slider::LinearVertical, juce::Slider::NoTextBox);
    slider.setRange (0.0, 1.0);
    slider.setValue (proportion, juce::dontSendNotification);
    look.drawLinearSlider (g, area.getX(), area.getY(), area.getWidth(), area.getHeight(), 0.0f, 0.0f, 0.0f,
                           juce::Slider::LinearVertical, slider);
}

// Uses a new slider's default rotary start and end angles. proportion is passed straight through
// as the 0..1 position.
void drawKnob (juce::Graphics& g, juce::LookAndFeel_V4& look, juce::Rectangle<int> area, float proportion)
{
    juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    const auto angles = slider.getRotaryParameters();
    look.drawRotarySlider (g, area.getX(), area.getY(), area.getWidth(), area.getHeight(), proportion,
                           angles.startAngleRadians, angles.endAngleRadians, slider);
}

void drawCharacterButton (juce::Graphics& g, QuarnButtonLAF& look, const juce::String& text, juce::Rectangle<int> area,
                          bool on, bool highlighted, bool down)
{
    juce::TextButton button (text);
    button.setBounds (area);
    button.setToggleState (on, juce::dontSendNotification);

    // The saved state restores the origin on return, so the shift to area's corner does not carry
    // over to later drawing.
    juce::Graphics::ScopedSaveState saved (g);
    g.setOrigin (area.getPosition());
    look.drawButtonBackground (g, button, {}, highlighted, down);
    look.drawButtonText (g, button, highlighted, down);
}

// The lamp circles a meter of this size draws (the meters are drawn by their own class).
inline juce::Array<juce::Rectangle<float>> lampCircles (juce::Rectangle<float> meter)
{
    // Two pixels come off each dimension and one is added back to each offset, leaving a 1 px
    // margin. Negative sizes are clamped to 0.
    const auto h = juce::jmax (meter.getHeight() - 2.0f, 0.0f), w = juce::jmax (meter.getWidth() - 2.0f, 0.0f);
    // The scale is the usable height over 276, capped at 1. A meter 278 px tall or more gets 17 px
    // lamps with 1.5 px gaps, and shorter meters shrink in proportion.
    const auto s = juce::jmin (h / 276.0f, 1.0f);
    const auto d = 17.0f * s, g = 1.5f * s;
    // Two lamps and one gap are centred across the width, and 15 lamps with 14 gaps down the
    // height. For h 276 and s 1, top = (276 - 21 - 255) / 2 + 1 = 1.
    const auto left = (w - (2.0f * d + g)) * 0.5f + 1.0f;
    const auto top = (h - (14.0f * g + 15.0f * d)) * 0.5f + 1.0f;

    juce::Array<juce::Rectangle<float>> lamps;

    // Lamps are added row by row, left then right, so index i belongs to row i / 2 counted from
    // the top, which drawMeterMock relies on.
    for (int i = 0; i < 15; ++i)
        for (const auto x : {left, left + d + g})
            lamps.add ({meter.getX() + x, meter.getY() + top + (float)i * (d + g), d, d});

    return lamps;
}

// A rough stand-in for the header's bar buttons, which are drawn by their own class.
void drawHeaderMock (juce::Graphics& g)
{
    // Fixed 34 px high buttons at y 15 in window units. Only "A" gets pink text; the rest are
    // cream.
    const std::pair<juce::Rectangle<float>, juce::String> buttons[]{
        {{172, 15, 34, 34}, "<"}, {{206, 15, 314, 34}, "Default"}, {{520, 15, 34, 34}, ">"},  {{566, 15, 34, 34}, "A"},
        {{606, 15, 34, 34}, "B"}, {{654, 15, 34, 34}, "..."},      {{702, 15, 50, 34}, "on"},
    };

    g.setFont (UiFonts::medium (15.0f));

    for (const auto& [r, text] : buttons)
    {
        g.setColour (UiPalette::controlFill);
        g.fillRoundedRectangle (r, 8.0f);
        g.setColour (text == "A" ? UiPalette::accentPink : UiPalette::textCream);
        g.drawText (text, r, juce::Justification::centred);
    }
}

// Draws the two meters at ArtLayout::meters[0] and [1]. The first lights its top three rows pink
// and leaves the rest meterOff. The second lights rows 6 to 14 counted from the top, which are
// fromBottom 8 down to 0, so they take ledNormal. Its unlit rows are controlFill.
void drawMeterMock (juce::Graphics& g)
{
    for (int m = 0; m < 2; ++m)
    {
        const auto lamps = lampCircles (ArtLayout::meters[m]);

        for (int i = 0; i < lamps.size(); ++i)
        {
            const auto row = i / 2;
            const auto lit = m == 0 ? row < 3 : row >= 6;
            const auto fromBottom = 15 - 1 - row;
            auto colour = m == 0 ? (lit ? UiPalette::accentPink : UiPalette::meterOff)
                                 : (lit ? (fromBottom >= 14   ? UiPalette::ledClip
                                           : fromBottom >= 11 ? UiPalette::ledWarn
                                                              : UiPalette::ledNormal)
                                        : UiPalette::controlFill);
            g.setColour (colour);
            g.fillEllipse (lamps[i]);
        }
    }
}

// Left-aligned, vertically centred bold caption, 14 pt unless a height is given.
void label (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, juce::Colour colour,
            float height = 14.0f)
{
    g.setColour (colour);
    g.setFont (UiFonts::bold (height));
    g.drawText (text, area, juce::Justification::centredLeft);
}
} // namespace

// Draws in 800 by 480 window units under a scale transform, on an image of the rounded scaled
// size; for example, scale 1.5 gives 1200 by 720. Layers go background, header, faders, captions,
// knob, character buttons, meters and then the bypass shade, each painting over the earlier ones.
juce::Image ContactSheet::mockWindow (WindowState state, float scale)
{
    Art art;
    const auto w = juce::roundToInt (800 * scale), h = juce::roundToInt (480 * scale);
    juce::Image image (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));

    const juce::Rectangle<float> window (800.0f, 480.0f);
    const auto grit = state == WindowState::gritOn;
    // The grit face is used only for gritOn and is stretched over the whole window.
    g.drawImage (grit ? art.grit : art.plain, window, juce::RectanglePlacement::stretchToFit);

    drawHeaderMock (g);

    QuarnThumbLAF white (art.whiteThumb, {40, 40}), pink (art.pinkThumb, {72, 40});
    drawFader (g, pink, {41, 96, 72, 336}, 0.5);
    drawFader (g, white, {137, 96, 40, 336}, 1.0);
    drawFader (g, pink, {201, 96, 72, 336}, 0.5);

    // IN and OUT switch to white over the grit face, while CLAMP stays pink in every state.
    const auto dark = juce::Colour (0xff1c1c1c), light = juce::Colours::white;
    g.setFont (UiFonts::jost (26.0f));
    const std::tuple<juce::String, juce::Rectangle<int>, juce::Colour> captions[]{
        {"IN", {32, 412, 96, 32}, grit ? light : dark},
        {"CLAMP", {112, 412, 96, 32}, UiPalette::accentPink},
        {"OUT", {192, 412, 96, 32}, grit ? light : dark},
    };

    for (const auto& [text, area, colour] : captions)
    {
        g.setColour (colour);
        g.drawText (text, area, juce::Justification::centred);
    }

    QuarnKnobLAF knob (art.knob);
    drawKnob (g, knob, {312, 128, 96, 96}, 0.35f);

    QuarnButtonLAF buttons;
    // The grit button's on state follows the window state; the others are fixed.
    const std::tuple<const char*, juce::Rectangle<int>, bool> characters[]{
        {"warm", {424, 128, 64, 32}, true}, {"clara", {504, 128, 64, 32}, false}, {"trafo", {424, 176, 64, 32}, false},
        {"tube", {504, 176, 64, 32}, true}, {"grit", {424, 224, 64, 32}, grit},   {"fx", {504, 224, 64, 32}, false},
    };

    for (const auto& [text, area, on] : characters)
        drawCharacterButton (g, buttons, text, area, on, false, false);

    drawMeterMock (g);

    // The bypass shade covers y 64 to 480 at 80% black and leaves the top 64 px band, including
    // the header, uncovered.
    if (state == WindowState::bypassed)
    {
        g.setColour (juce::Colours::black.withAlpha (0.8f));
        g.fillRect (0, 64, 800, 416);
    }

    return image;
}

// Fixed layout on a mid-grey ground. From top to bottom it shows labelled rows for the two faces,
// the raw knob and thumb images decoded without a size, then panels beside knobs and thumbs drawn
// through their looks, and last the character button states.
juce::Image ContactSheet::sheet()
{
    Art art;
    juce::Image image (juce::Image::ARGB, 1640, 1420, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xff8a8a8a));
    const auto ink = juce::Colours::white;

    // The two faces at half size (the editor's own pixels).
    label (g, "QUARN_BG / QUARN_BG_GRIT (800 x 480 of 1600 x 960)", {20, 4, 1200, 20}, ink);
    g.drawImage (art.plain, {10.0f, 26.0f, 800.0f, 480.0f}, juce::RectanglePlacement::stretchToFit);
    g.drawImage (art.grit, {830.0f, 26.0f, 800.0f, 480.0f}, juce::RectanglePlacement::stretchToFit);

    // The raw knob and thumb images on light and dark ground, to show their edges.
    label (g, "knobs 192 / 128 and thumbs 80 x 80 / 144 x 80 as stored, on light and dark", {20, 516, 1200, 20}, ink);
    const juce::Image raw[]{decodeEmbeddedImage ("QUARN_KNOB_WHITE_png"), decodeEmbeddedImage ("PHAT_KNOB_WHITE_png"),
                            decodeEmbeddedImage ("QUARN_SLIDER_WHITE_png"),
                            decodeEmbeddedImage ("QUARN_SLIDER_PINK_png")};
    // x keeps running across both grounds, so the four images appear twice in one row, first on
    // light and then on dark. Each sits in a box 16 px wider than the image and 208 px tall, with
    // the image centred vertically.
    int x = 10;
    for (const auto ground : {juce::Colour (0xfff2f0e9), juce::Colour (0xff1c1c1c)})
    {
        for (const auto& picture : raw)
        {
            g.setColour (ground);
            g.fillRect (x, 540, picture.getWidth() + 16, 208);
            g.drawImageAt (picture, x + 8, 540 + (208 - picture.getHeight()) / 2);
            x += picture.getWidth() + 24;
        }
    }

    // Both panel styles over the plain face.
    label (g, "standard and tinted panels", {20, 760, 600, 20}, ink);
    const juce::Rectangle<int> panelGround (10, 784, 560, 330);
    g.drawImage (art.plain, panelGround.toFloat(), juce::RectanglePlacement::stretchToFit);
    {
        juce::Graphics::ScopedSaveState saved (g);
        g.setColour (juce::Colours::black);
        auto standard = makeStandardPanelStyle();
        standard.cornerRadius = 12.0f;
        drawPanel (g, {30.0f, 804.0f, 240.0f, 288.0f}, standard);
        auto tinted = makeTintedPanelStyle (UiPalette::panelGrey);
        tinted.cornerRadius = 12.0f;
        drawPanel (g, {300.0f, 804.0f, 240.0f, 288.0f}, tinted);
    }

    // Knobs and thumbs through their looks at two values, on crops of the faces.
    label (g, "knobs at 0 and 0.75, thumbs at minimum and maximum (plain and grit)", {600, 760, 1000, 20}, ink);
    for (int face = 0; face < 2; ++face)
    {
        const auto& ground = face == 0 ? art.plain : art.grit;
        const juce::Rectangle<int> area (600 + face * 520, 784, 500, 330);
        // Scales the source rectangle (60, 180, 1000, 660) of the face into the 500 by 330 area.
        g.drawImage (ground, area.getX(), area.getY(), area.getWidth(), area.getHeight(), 60, 180, 1000, 660);

        QuarnKnobLAF knob (art.knob);
        QuarnSmallWhiteKnobLAF small;
        QuarnThumbLAF white (art.whiteThumb, {40, 40}), pink (art.pinkThumb, {72, 40});

        drawKnob (g, knob, {area.getX() + 10, area.getY() + 20, 96, 96}, 0.0f);
        drawKnob (g, knob, {area.getX() + 10, area.getY() + 140, 96, 96}, 0.75f);
        drawKnob (g, small, {area.getX() + 126, area.getY() + 36, 64, 64}, 0.0f);
        drawKnob (g, small, {area.getX() + 126, area.getY() + 156, 64, 64}, 0.75f);

        for (int i = 0; i < 2; ++i)
        {
            // i is 0 then 1, so each thumb is drawn at the slider's minimum and at its maximum.
            drawFader (g, pink, {area.getX() + 210 + i * 90, area.getY() + 10, 72, 300}, i);
            drawFader (g, white, {area.getX() + 390 + i * 50, area.getY() + 10, 40, 300}, i);
        }
    }

    // The six states of a character button, at 1x and 2x.
    label (g, "character button: off, off hover, off pressed, on, on hover, on pressed", {20, 1124, 1200, 20}, ink);
    g.setColour (juce::Colour (0xfff2f0e9));
    g.fillRect (10, 1148, 1620, 262);
    QuarnButtonLAF buttons;
    const std::tuple<bool, bool, bool> states[]{{false, false, false}, {false, true, false}, {false, false, true},
                                                {true, false, false},  {true, true, false},  {true, false, true}};
    for (int i = 0; i < 6; ++i)
    {
        const auto& [on, hover, down] = states[i];
        // Each state is drawn once at 1x with "Warm" and once at 2x with "clara". The scoped state
        // ends with each iteration, so the scale transform does not pile up.
        drawCharacterButton (g, buttons, "Warm", {30 + i * 84, 1164, 64, 32}, on, hover, down);

        juce::Graphics::ScopedSaveState saved (g);
        // The translation is applied after the scale, so it is in sheet pixels. Columns sit 168 px
        // apart, twice the 84 px spacing of the 1x row.
        g.addTransform (juce::AffineTransform::scale (2.0f).translated (30.0f + (float)i * 168.0f, 1220.0f));
        drawCharacterButton (g, buttons, "clara", {0, 0, 64, 32}, on, hover, down);
    }

    return image;
}
