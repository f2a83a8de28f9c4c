/*
 * Paints the knob at any square size by drawing in a fixed 100-unit space scaled to the image, so
 * the 192- and 128-pixel knobs differ only in resolution. The layers go from bottom to top: the
 * skirt's shadow, its gradient fill with 72 knurl ticks and a dark rim, then the cap's shadow,
 * fill and white rim, then the pointer. Each layer covers part of the one before it.
 */
#include "KnobArt.h"

#include "ArtShading.h"

juce::Image KnobArt::draw (int size)
{
    juce::Image image (juce::Image::ARGB, size, size, true, juce::SoftwareImageType());
    juce::Graphics g (image);

    // Drawn on a 100-unit square, scaled to the image.
    const auto scale = (float)size / 100.0f;
    // For example, a size of 192 gives a scale of 1.92, so the skirt's 45-unit radius becomes 86.4
    // pixels.
    g.addTransform (juce::AffineTransform::scale (scale));
    const juce::Point<float> c (50.0f, 50.0f);
    const auto circle = [c] (float r) { return juce::Rectangle<float> (2.0f * r, 2.0f * r).withCentre (c); };

    juce::Path body;
    body.addEllipse (circle (45.0f));
    // The shadow goes down before the body fill, so only the part outside the body stays visible.
    ArtShading::softShadow (g, body, juce::Colours::black.withAlpha (0.45f), 2.5f, {}, scale);

    // The skirt: a knurled ring, darker toward its edge.
    g.setGradientFill (
        juce::ColourGradient (juce::Colour (0xfff4f2ee), c.x, c.y, juce::Colour (0xffc9c6c0), c.x, c.y - 45.0f, true));
    g.fillPath (body);

    g.setColour (juce::Colours::black.withAlpha (0.13f));
    // There are 72 ticks, one every 5 degrees. Each runs from radius 39.5 to 44.5, just inside the
    // body's 45.
    for (int i = 0; i < 72; ++i)
    {
        const auto angle = juce::MathConstants<float>::twoPi * (float)i / 72.0f;
        // Screen y grows downward, so angle 0 gives (0, -1), which points straight up.
        const juce::Point<float> d (std::sin (angle), -std::cos (angle));
        g.drawLine ({c + d * 39.5f, c + d * 44.5f}, 0.45f);
    }

    g.setColour (juce::Colours::black.withAlpha (0.35f));
    g.drawEllipse (circle (44.75f), 0.5f);

    // The cap, a step above the skirt.
    juce::Path cap;
    cap.addEllipse (circle (37.0f));
    ArtShading::softShadow (g, cap, juce::Colours::black.withAlpha (0.30f), 1.5f, {}, scale);
    g.setGradientFill (
        juce::ColourGradient (juce::Colour (0xfffdfcfa), c.x, c.y, juce::Colour (0xffe6e3dd), c.x, c.y - 37.0f, true));
    g.fillPath (cap);
    g.setColour (juce::Colours::white);
    g.drawEllipse (circle (36.4f), 0.7f);

    // The pointer, engraved from near the centre to the cap's edge.
    const juce::Rectangle<float> pointer (c.x - 2.6f, c.y - 34.0f, 5.2f, 20.0f);
    g.setColour (juce::Colours::white);
    // The white copy sits 0.6 units lower. Only its bottom lip shows under the dark pointer, as a
    // lit edge. The pointer spans y 16 to 36, inside the cap, whose top is at 13.
    g.fillRoundedRectangle (pointer.translated (0.0f, 0.6f), 2.6f);
    g.setColour (juce::Colour (0xff1c1c1c));
    g.fillRoundedRectangle (pointer, 2.6f);

    return image;
}
