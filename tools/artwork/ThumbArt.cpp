/*
 * Paints a fader cap in the editor's logical units at twice their size, so width and height are
 * image pixels. The layers go down in order, each over the last: the shadow, the vertical gradient
 * body, six ridge pairs, the index line, the lit top edge and the outline. The finish changes only
 * colours and alphas, never geometry.
 */
#include "ThumbArt.h"

#include "ArtShading.h"

juce::Image ThumbArt::draw (int width, int height, Finish finish)
{
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    juce::Graphics g (image);

    // Drawn in the logical pixels of the editor (half the image's), at 2x.
    const auto scale = 2.0f;
    g.addTransform (juce::AffineTransform::scale (scale));
    const auto w = (float)width / scale, h = (float)height / scale;
    // For a 144 by 80 image, w is 72 and h is 40. The body is then 69 by 36 at (1.5, 1.5), so its
    // bottom is at 37.5.
    const auto body = juce::Rectangle<float> (w, h).reduced (1.5f, 2.0f).translated (0.0f, -0.5f);
    const auto radius = 4.0f;

    const auto white = finish == Finish::white;
    const auto top = white ? juce::Colour (0xfffbfaf7) : juce::Colour (0xfff08fa6);
    const auto bottom = white ? juce::Colour (0xffd9d6cf) : juce::Colour (0xffd9607e);
    const auto line = white ? juce::Colour (0xff1c1c1c) : juce::Colours::white;
    const auto ridgeDark = juce::Colours::black.withAlpha (white ? 0.16f : 0.20f);
    const auto ridgeLight = juce::Colours::white.withAlpha (white ? 0.9f : 0.35f);

    juce::Path shape;
    shape.addRoundedRectangle (body, radius);
    ArtShading::softShadow (g, shape, juce::Colours::black.withAlpha (0.5f), 1.0f, {0.0f, 1.0f}, scale);

    g.setGradientFill (juce::ColourGradient::vertical (top, body.getY(), bottom, body.getBottom()));
    g.fillPath (shape);

    // Ridges above and below the index line, each a dark groove with a lit edge under it.
    const auto centreY = h * 0.5f;
    // Both shipped sizes get an inset of 6, since 0.18 × 37 and 0.18 × 69 both exceed 6. The 0.18
    // share only applies to bodies narrower than about 33 units.
    const auto ridgeInset = juce::jmin (6.0f, body.getWidth() * 0.18f);
    for (const auto offset : {-12.0f, -9.0f, -6.0f, 6.0f, 9.0f, 12.0f})
    {
        // With h = 40, the ridges fall between y 8 and 32, well inside the body's 1.5 to 37.5.
        const auto y = centreY + offset;
        g.setColour (ridgeDark);
        // The dark half-unit sits just above y and the light half-unit starts at y, so the lit
        // edge lies directly under its groove.
        g.fillRect (body.getX() + ridgeInset, y - 0.5f, body.getWidth() - 2.0f * ridgeInset, 0.5f);
        g.setColour (ridgeLight);
        g.fillRect (body.getX() + ridgeInset, y, body.getWidth() - 2.0f * ridgeInset, 0.5f);
    }

    g.setColour (line);
    // The line is centred on h / 2, the image's middle. That is 0.5 below the body's own centre,
    // because the body was shifted up. It is also wider than the ridges (inset 2 rather than the
    // ridge inset).
    g.fillRect (body.getX() + 2.0f, centreY - 1.0f, body.getWidth() - 4.0f, 2.0f);

    // A lit top edge and a crisp outline.
    g.setColour (juce::Colours::white.withAlpha (white ? 0.9f : 0.45f));
    // The highlight is inset by the corner radius on each side, so it stays off the rounded
    // corners.
    g.fillRect (body.getX() + radius, body.getY() + 0.5f, body.getWidth() - 2.0f * radius, 0.5f);
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    // Shrinking by 0.25 keeps the half-unit stroke inside the filled shape.
    g.drawRoundedRectangle (body.reduced (0.25f), radius, 0.5f);

    return image;
}
