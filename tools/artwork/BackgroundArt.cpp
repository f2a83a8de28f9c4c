/*
 * Paints the background art for the plain or grit face into an RGB image at ArtLayout::scale times
 * the 800 by 480 window. coloursFor picks one palette per face; drawFace lays the face, light and
 * header, seeded grain is added to the pixels, and a second pass adds the wordmark, fader wells
 * and scale, release ticks, meter housings and labels. Every pass draws in window coordinates
 * through a scale transform, taking positions from ArtLayout so the art lines up with the
 * controls.
 */
#include "BackgroundArt.h"

#include "ArtLayout.h"
#include "ArtShading.h"

namespace
{
using Face = BackgroundArt::Face;

struct FaceColours
{
    juce::Colour faceTop, faceBottom, headerTop, headerBottom, headerLine, headerHighlight;
    juce::Colour light, ink, print, ticks;
    ArtShading::WellColours well;
    // The meters' housings: dark enough that the unlit lamps (0xff2d2d2d and 0xff4c4c4c) show.
    ArtShading::WellColours meterWell;
    // Grain amplitude in levels per channel, passed to addGrain.
    int grain;
};

// Plain gets the light palette; any other face gets the dark one, with grain 9 against 3.
FaceColours coloursFor (Face face)
{
    if (face == Face::plain)
        return {juce::Colour (0xfff2f0e9),
                juce::Colour (0xffe2dfd7),
                juce::Colour (0xfff7f5f0),
                juce::Colour (0xffebe8e1),
                juce::Colours::black.withAlpha (0.16f),
                juce::Colours::white.withAlpha (0.85f),
                juce::Colours::white.withAlpha (0.45f),
                juce::Colour (0xff1c1c1c),
                juce::Colour (0xff1c1c1c).withAlpha (0.62f),
                juce::Colour (0xff1c1c1c).withAlpha (0.34f),
                {juce::Colour (0xff262523), juce::Colour (0xff353431), juce::Colours::black.withAlpha (0.85f),
                 juce::Colours::black.withAlpha (0.22f), juce::Colours::white},
                {juce::Colour (0xff0e0d0c), juce::Colour (0xff161514), juce::Colours::black.withAlpha (0.85f),
                 juce::Colours::black.withAlpha (0.22f), juce::Colours::white},
                3};

    // Darker than the controls' own fill (0xff2d2d2d), so the dark keys still read on it.
    return {juce::Colour (0xff232323),
            juce::Colour (0xff1c1c1c),
            juce::Colour (0xff252525),
            juce::Colour (0xff1e1e1e),
            juce::Colours::black.withAlpha (0.55f),
            juce::Colours::white.withAlpha (0.07f),
            juce::Colours::white.withAlpha (0.05f),
            juce::Colour (0xfff2f0e9),
            juce::Colours::white.withAlpha (0.58f),
            juce::Colours::white.withAlpha (0.26f),
            {juce::Colour (0xff0d0d0d), juce::Colour (0xff151515), juce::Colours::black.withAlpha (0.9f),
             juce::Colours::black.withAlpha (0.5f), juce::Colours::white.withAlpha (0.14f)},
            {juce::Colour (0xff0d0d0d), juce::Colour (0xff151515), juce::Colours::black.withAlpha (0.9f),
             juce::Colours::black.withAlpha (0.5f), juce::Colours::white.withAlpha (0.14f)},
            9};
}

void drawFace (juce::Graphics& g, const FaceColours& c, Face face)
{
    const juce::Rectangle<float> all (0.0f, 0.0f, (float)ArtLayout::width, (float)ArtLayout::height);
    const auto header = all.withHeight ((float)ArtLayout::headerHeight);

    g.setGradientFill (juce::ColourGradient::vertical (c.faceTop, header.getBottom(), c.faceBottom, all.getBottom()));
    g.fillRect (all.withTrimmedTop (header.getHeight()));

    // Light falls from the upper left across the whole face.
    g.setGradientFill (juce::ColourGradient (c.light, 160.0f, 40.0f, c.light.withAlpha (0.0f), 760.0f, 520.0f, true));
    // Radial: full light at 160, 40, fading to none at the distance of 760, 520.
    g.fillRect (all);

    if (face == Face::grit)
    {
        // A faint glow of the accents, as if the panel were running hot.
        const auto magenta = juce::Colour (0xffd368ac), pink = juce::Colour (0xffea7993);
        g.setGradientFill (juce::ColourGradient (magenta.withAlpha (0.10f), 820.0f, 500.0f, magenta.withAlpha (0.0f),
                                                 300.0f, 120.0f, true));
        g.fillRect (all);
        g.setGradientFill (
            juce::ColourGradient (pink.withAlpha (0.06f), 0.0f, 480.0f, pink.withAlpha (0.0f), 380.0f, 300.0f, true));
        g.fillRect (all);
    }

    g.setGradientFill (juce::ColourGradient::vertical (c.headerTop, 0.0f, c.headerBottom, header.getBottom()));
    g.fillRect (header);

    // The header's edge: a dark seam, a lit lip under it and a soft shade falling on the face.
    g.setGradientFill (juce::ColourGradient::vertical (c.headerLine.withMultipliedAlpha (0.45f), header.getBottom(),
                                                       c.headerLine.withAlpha (0.0f), header.getBottom() + 7.0f));
    // The shade spans 7 pixels below the header at 0.45 of the seam's alpha; the seam fills the
    // header's last row (63 to 64), and half-pixel highlights lie at 64 and along the very top.
    g.fillRect (all.withY (header.getBottom()).withHeight (7.0f));
    g.setColour (c.headerLine);
    g.fillRect (0.0f, header.getBottom() - 1.0f, all.getWidth(), 1.0f);
    g.setColour (c.headerHighlight);
    g.fillRect (0.0f, header.getBottom(), all.getWidth(), 0.5f);
    g.fillRect (0.0f, 0.0f, all.getWidth(), 0.5f);
}

// Letters placed by their ink, not their line box, so "quarn" sits optically centred.
void drawCentredInk (juce::Graphics& g, const juce::String& text, const juce::Font& font, juce::Point<float> centre,
                     juce::Colour colour)
{
    // Laid out at the origin; the path's bounds give the ink box, and the translation puts its
    // centre on centre whatever the font's ascent.
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    juce::Path path;
    glyphs.createPath (path);
    const auto ink = path.getBounds();
    const auto at = juce::AffineTransform::translation (centre.x - ink.getCentreX(), centre.y - ink.getCentreY());

    g.setColour (colour);
    g.fillPath (path, at);
}

void drawLabel (juce::Graphics& g, const juce::String& text, const juce::Font& font, juce::Rectangle<float> box,
                juce::Colour colour)
{
    g.setColour (colour);
    // Spacing of 0.16 of the height, centred in box, with no ellipsis if too long.
    g.setFont (font.withExtraKerningFactor (0.16f));
    g.drawText (text, box, juce::Justification::centred, false);
}

void drawWordmark (juce::Graphics& g, const FaceColours& c, Face face, const ArtFonts& fonts)
{
    const auto box = ArtLayout::wordmarkBox;
    const juce::Point<float> centre (box.getCentreX(), box.getCentreY() - 1.0f);
    const auto font = fonts.jost (46.0f);

    // Engraved: a lit edge under the letters on the light face, a dark one on the grit face.
    const auto edge =
        face == Face::plain ? juce::Colours::white.withAlpha (0.9f) : juce::Colours::black.withAlpha (0.6f);
    // The edge is drawn one pixel lower first and the ink over it, so only a one-pixel edge shows
    // below the letters.
    drawCentredInk (g, "quarn", font, centre.translated (0.0f, 1.0f), edge);
    drawCentredInk (g, "quarn", font, centre, c.ink);
}

void drawFaders (juce::Graphics& g, const FaceColours& c, float scale)
{
    for (const auto x : ArtLayout::faderColumns)
    {
        // The slot ends where the thumb's index line stops, clear of the captions below.
        const juce::Rectangle<float> slot (x - 4.0f, ArtLayout::faderTop - 6.0f, 8.0f,
                                           ArtLayout::faderBottom - ArtLayout::faderTop + 6.0f);
        // Each slot is 8 wide on its column and runs from 110 to 412; column 80 gives 76 to 84.
        ArtShading::drawWell (g, slot, 4.0f, c.well, scale);
    }

    // A printed scale in the gaps between the faders, one mark per tenth of the travel.
    const float tickColumns[]{27.0f, 125.0f, 189.0f, 287.0f};
    // The tick columns sit clear of ArtLayout::faderAreas: 27 left of 41, 125 between 113 and 137,
    // 189 between 177 and 201, 287 right of 273.
    g.setColour (c.ticks);

    for (int i = 0; i <= 10; ++i)
    {
        // Steps of (412 - 116) / 10 = 29.6 put i 0 at 412 and i 10 at 116; i 0, 5 and 10 (412,
        // 264, 116) are major, 12 wide by 1.5 against 7 by 1.
        const auto y = ArtLayout::faderBottom - (float)i * (ArtLayout::faderBottom - ArtLayout::faderTop) / 10.0f;
        const auto major = i % 5 == 0;
        const auto half = major ? 6.0f : 3.5f;

        for (const auto x : tickColumns)
            g.fillRect (
                juce::Rectangle<float> (x - half, y - (major ? 0.75f : 0.5f), 2.0f * half, major ? 1.5f : 1.0f));
    }
}

void drawReleaseScale (juce::Graphics& g, const FaceColours& c)
{
    const auto centre = ArtLayout::releaseKnob.getCentre();

    for (int i = 0; i <= 10; ++i)
    {
        // With direction (sin, -cos), angles run clockwise from straight up; i 5 gives 2 pi,
        // straight above the centre at 360, 176. Ticks start 51 out; the majors at 0, 5 and 10
        // reach 58 in the print colour, the rest 55.5.
        const auto angle = ArtLayout::rotaryStart + (float)i / 10.0f * (ArtLayout::rotaryEnd - ArtLayout::rotaryStart);
        const auto major = i % 5 == 0;
        const auto inner = 51.0f, outer = major ? 58.0f : 55.5f;
        const auto direction = juce::Point<float> (std::sin (angle), -std::cos (angle));

        juce::Path tick;
        tick.startNewSubPath (centre + direction * inner);
        tick.lineTo (centre + direction * outer);
        g.setColour (major ? c.print : c.ticks);
        g.strokePath (tick, juce::PathStrokeType (major ? 1.5f : 1.0f, juce::PathStrokeType::curved,
                                                  juce::PathStrokeType::rounded));
    }
}

void drawMeterHousings (juce::Graphics& g, const FaceColours& c, float scale)
{
    // The meter at 616, 128, 48 by 272 grows to 611, 123, 58 by 282, corner radius 9.
    for (const auto& meter : ArtLayout::meters)
        ArtShading::drawWell (g, meter.expanded (5.0f), 9.0f, c.meterWell, scale);
}

void drawPrint (juce::Graphics& g, const FaceColours& c, const ArtFonts& fonts)
{
    const auto font = fonts.bold (10.0f);
    const auto knob = ArtLayout::releaseKnob;
    const auto buttons = ArtLayout::characterButtons;

    // Both labels sit at y 98 across the width of the knob and of the button block.
    drawLabel (g, "RELEASE", font, {knob.getX(), 98.0f, knob.getWidth(), 14.0f}, c.print);
    drawLabel (g, "CHARACTER", font, {buttons.getX(), 98.0f, buttons.getWidth(), 14.0f}, c.print);

    const juce::String meterNames[]{"GR", "LEVEL"};
    for (int i = 0; i < 2; ++i)
    {
        const auto& meter = ArtLayout::meters[i];
        // The box reaches 16 past each side of its meter, 600 to 680 for GR, at y 421.
        drawLabel (g, meterNames[i], font, {meter.getX() - 16.0f, 421.0f, meter.getWidth() + 32.0f, 14.0f}, c.print);
    }
}
} // namespace

juce::Image BackgroundArt::draw (Face face, const ArtFonts& fonts)
{
    const auto scale = (float)ArtLayout::scale;
    // 1600 by 960 at scale 2, with no alpha channel.
    juce::Image image (juce::Image::RGB, ArtLayout::width * ArtLayout::scale, ArtLayout::height * ArtLayout::scale,
                       true, juce::SoftwareImageType());
    const auto c = coloursFor (face);

    {
        // This scope ends the context before addGrain edits the pixels; the grain seeds are fixed
        // per face, so each run gives the same image.
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        drawFace (g, c, face);
    }

    // Grain goes under the print and the wells, so they stay crisp.
    ArtShading::addGrain (image, image.getBounds(), c.grain, face == Face::plain ? 0x51a7 : 0x6e21);

    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        drawWordmark (g, c, face, fonts);
        drawFaders (g, c, scale);
        drawReleaseScale (g, c);
        drawMeterHousings (g, c, scale);
        drawPrint (g, c, fonts);
    }

    return image;
}
