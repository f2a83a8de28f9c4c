/*
 * Draws shadows, grain and recessed wells. A shape is filled into a single-channel mask at image
 * resolution with room for the blur, box-blurred, then drawn back in logical coordinates tinted
 * with a colour; innerShadow reuses this on the shape's surroundings clipped to the shape, and
 * drawWell stacks two rims, a fill and an inner shadow.
 */
#include "ArtShading.h"

namespace
{
// The shape blurred into a single-channel mask at image resolution, and where it goes.
juce::Image blurredMask (const juce::Path& shape, float blur, float scale, juce::Rectangle<float>& placed)
{
    // For blur 4 at scale 2 the margin is 10, so an 8 by 302 shape becomes 28 by 322 logical, a 56
    // by 644 mask, blurred with radius 8.
    const auto margin = blur * 2.0f + 2.0f;
    placed = shape.getBounds().expanded (margin);
    const auto w = juce::roundToInt (placed.getWidth() * scale), h = juce::roundToInt (placed.getHeight() * scale);

    // At least 3 by 3 pixels, and the blur radius at least 1.
    juce::Image mask (juce::Image::SingleChannel, juce::jmax (w, 3), juce::jmax (h, 3), true);
    {
        juce::Graphics m (mask);
        m.setColour (juce::Colours::white);
        m.fillPath (shape, juce::AffineTransform::translation (-placed.getX(), -placed.getY()).scaled (scale));
    }

    juce::Image blurred;
    juce::ImageEffects::applySingleChannelBoxBlurEffect (juce::jmax (1, juce::roundToInt (blur * scale)), mask,
                                                         blurred);
    return blurred;
}

void drawMask (juce::Graphics& g, const juce::Image& mask, juce::Rectangle<float> placed, juce::Point<float> offset,
               juce::Colour colour, float scale)
{
    g.setColour (colour);
    // Scaling by 1 / scale and moving to placed plus offset maps the mask back to logical units;
    // true tints its alpha with the current colour.
    g.drawImageTransformed (
        mask,
        juce::AffineTransform::scale (1.0f / scale).translated (placed.getX() + offset.x, placed.getY() + offset.y),
        true);
}
} // namespace

void ArtShading::softShadow (juce::Graphics& g, const juce::Path& shape, juce::Colour colour, float blur,
                             juce::Point<float> offset, float scale)
{
    juce::Rectangle<float> placed;
    const auto mask = blurredMask (shape, blur, scale, placed);
    drawMask (g, mask, placed, offset, colour, scale);
}

void ArtShading::innerShadow (juce::Graphics& g, const juce::Path& shape, juce::Colour colour, float blur,
                              juce::Point<float> offset, float scale)
{
    // Everything around the shape casts the shadow; only what falls inside the shape shows.
    juce::Path surround;
    // Even-odd winding turns the padded rectangle with the shape inside into a frame with the
    // shape as its hole; the padding reaches blur * 3 + 4 beyond the shape.
    surround.addRectangle (shape.getBounds().expanded (blur * 3.0f + 4.0f));
    surround.addPath (shape);
    surround.setUsingNonZeroWinding (false);

    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (shape);
    softShadow (g, surround, colour, blur, offset, scale);
}

void ArtShading::addGrain (juce::Image& image, juce::Rectangle<int> area, int amount, juce::int64 seed)
{
    juce::Random random (seed);
    // Clipped to the image first, so no pixel outside it is touched.
    area = area.getIntersection (image.getBounds());
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);

    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = data.getPixelColour (x, y);
            // nextInt (2 * amount + 1) gives 0 to 2 * amount, so delta runs from -amount to
            // +amount; with amount 3 all three channels move by the same -3 to 3, clamped to
            // 0..255.
            const auto delta = random.nextInt (2 * amount + 1) - amount;
            const auto shift = [delta] (juce::uint8 v) { return (juce::uint8)juce::jlimit (0, 255, (int)v + delta); };
            data.setPixelColour (
                x, y, juce::Colour (shift (c.getRed()), shift (c.getGreen()), shift (c.getBlue()), c.getAlpha()));
        }
    }
}

void ArtShading::drawWell (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius,
                           const WellColours& colours, float scale)
{
    juce::Path well;
    well.addRoundedRectangle (area, cornerRadius);

    // The rims sit just outside the opening: a shadowed upper lip and a lit lower one, each
    // fading out toward the middle of the sides.
    const auto rim = area.expanded (0.75f);
    for (const auto& [colour, fromTop] : {std::pair{colours.upperRim, true}, std::pair{colours.lowerRim, false}})
    {
        juce::Graphics::ScopedSaveState saved (g);
        const auto half =
            fromTop ? rim.withHeight (rim.getHeight() * 0.5f) : rim.withTrimmedTop (rim.getHeight() * 0.5f);
        g.reduceClipRegion (half.toNearestIntEdges());
        const auto y0 = fromTop ? rim.getY() : rim.getBottom();
        // Corner radius 4 gives max (12, 12) = 12, under half a tall slot's height, so each rim
        // fades out within 12 pixels of its end.
        const auto span = juce::jmin (rim.getHeight() * 0.5f, juce::jmax (cornerRadius * 3.0f, 12.0f));
        g.setGradientFill (juce::ColourGradient (colour, rim.getCentreX(), y0, colour.withAlpha (0.0f),
                                                 rim.getCentreX(), fromTop ? y0 + span : y0 - span, false));
        g.drawRoundedRectangle (rim, cornerRadius + 0.75f, 1.5f);
    }

    g.setGradientFill (juce::ColourGradient (colours.top, area.getX(), area.getY(), colours.bottom, area.getX(),
                                             area.getBottom(), false));
    g.fillPath (well);

    // At most 4 and 0.3 of the width: an 8-wide slot gets 2.4.
    innerShadow (g, well, colours.innerShadow, juce::jmin (4.0f, area.getWidth() * 0.3f), {0.0f, 1.5f}, scale);
}
