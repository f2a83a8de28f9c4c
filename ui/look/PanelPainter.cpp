/*
 * Paints a panel in layers clipped to its rounded shape, each drawn over the one before: shadows,
 * body gradient, highlight and shade bands, outline. drawCachedShadow asks ShadowCache for a
 * blurred image of the grown shape and places it back by the blur margin.
 */
#include "ui/look/PanelPainter.h"

#include "ui/look/ShadowCache.h"

void drawPanel (juce::Graphics& g, juce::Rectangle<float> area, const PanelStyle& style)
{
    const auto r = style.cornerRadius;

    juce::Path shape;
    shape.addRoundedRectangle (area.getX(), area.getY(), area.getWidth(), area.getHeight(), r, r, true, true, true,
                               true);

    // Restores the clip when the function returns, so the caller's context is left as it was.
    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (shape);

    for (const auto* shadow : {&style.shadow1, &style.shadow2})
        drawCachedShadow (g, area, r, shadow->colour, shadow->blur, shadow->spread, shadow->offsetY);

    g.setGradientFill (juce::ColourGradient (style.bodyTop, area.getX(), area.getY(), style.bodyBottom, area.getX(),
                                             area.getBottom(), false));
    g.fillRoundedRectangle (area, r);

    // Inset 1.5 pixels on every edge and clamped to zero size, so the bands keep clear of the
    // outline.
    const juce::Rectangle<float> inner (area.getX() + 1.5f, area.getY() + 1.5f,
                                        juce::jmax (area.getWidth() - 3.0f, 0.0f),
                                        juce::jmax (area.getHeight() - 3.0f, 0.0f));
    const auto cx = inner.getCentreX();

    // The highlight fades out over 46% of the panel's height; a 100-pixel panel gets a 46-pixel
    // band.
    const auto hb = juce::jmin (inner.getHeight(), area.getHeight() * 0.46f);
    g.setGradientFill (juce::ColourGradient (style.highlight, cx, inner.getY(),
                                             style.highlight.withAlpha ((juce::uint8)0), cx, inner.getY() + hb, false));
    g.fillRect (inner.withHeight (hb));

    const auto sb = juce::jmin (inner.getHeight(), area.getHeight() * 0.52f);
    const auto top = inner.getBottom() - sb;
    g.setGradientFill (
        juce::ColourGradient (style.shade.withAlpha ((juce::uint8)0), cx, top, style.shade, cx, top + sb, false));
    g.fillRect (inner.withY (top).withHeight (sb));

    g.setColour (style.outline);
    g.drawRoundedRectangle (area.getX() + 0.5f, area.getY() + 0.5f, juce::jmax (area.getWidth() - 1.0f, 0.0f),
                            juce::jmax (area.getHeight() - 1.0f, 0.0f), r, style.outlineThickness);
}

void drawCachedShadow (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius, juce::Colour colour,
                       int blur, float spread, float offsetY)
{
    if (colour.getAlpha() == 0)
        return;

    const auto m = shadowMargin (juce::jmax (blur, 2));
    // The shape grows by spread on each side: a 100 by 40 area with spread 8 asks for a 116 by 56
    // shape; a shrinking spread clamps to 1.
    const auto w = juce::roundToInt (juce::jmax (area.getWidth() + 2.0f * spread, 0.0f));
    const auto h = juce::roundToInt (juce::jmax (area.getHeight() + 2.0f * spread, 0.0f));

    const auto& image = getCachedShadowImage (juce::jmax (w, 1), juce::jmax (h, 1), cornerRadius, colour, blur);

    // The image's corner sits back by the margin m on both axes and down by offsetY; for spread 8
    // and offset 16, an area at (20, 20) gives (12 − m, 28 − m).
    const auto tx = juce::roundToInt (area.getX() - spread) - m;
    const auto ty = juce::roundToInt (area.getY() - spread + offsetY) - m;

    // The image's alpha is the mask; the fill is whatever the context holds (opaque black at the
    // start of a paint), so shadows are black whatever the colour's red, green and blue.
    if (image.isValid())
        g.drawImageTransformed (image, juce::AffineTransform::translation ((float)tx, (float)ty), true);
}
