/*
 * Paints the editor background as a plain face with the Grit face over it at an animated opacity.
 * Images arrive ready or as futures, and futures are taken up during paint, the Grit one only once
 * Grit shows. Each face is cached as a ScaledFace, a copy resampled at the device's pixel scale.
 * The cached copy is drawn directly where it is wholly opaque, and the rim around that is drawn by
 * stretching the source. Grit's opacity fades over 150 ms on a timer that reads UiClock.
 */
#include "ui/controls/GritBackgroundLayer.h"

#include "ui/common/UiClock.h"
#include "ui/look/UiPalette.h"

GritBackgroundLayer::GritBackgroundLayer()
{
    setOpaque (true);
    setInterceptsMouseClicks (false, false);
}

GritBackgroundLayer::~GritBackgroundLayer()
{
    stopTimer();
}

void GritBackgroundLayer::setImages (const juce::Image& plain, const juce::Image& grit)
{
    // Ready images drop any pending futures, so a future can no longer replace them on a later
    // paint.
    pendingBackground = {};
    pendingGrit = {};
    adopt (plain, grit);
    repaint();
}

void GritBackgroundLayer::setImages (EmbeddedImageFuture plain, EmbeddedImageFuture grit)
{
    // Stored only; they are read in paint, the Grit one not until Grit shows.
    pendingBackground = std::move (plain);
    pendingGrit = std::move (grit);
    repaint();
}

void GritBackgroundLayer::adopt (const juce::Image& plain, const juce::Image& grit)
{
    // A face already resampled is kept when the same face comes again.
    if (plain != backgroundImage)
        scaledBackground = ScaledFace (plain);
    if (grit != gritImage)
        scaledGrit = ScaledFace (grit);
    backgroundImage = plain;
    gritImage = grit;
}

void GritBackgroundLayer::setGritVisible (bool visible, bool animate)
{
    const auto target = visible ? 1.0f : 0.0f;

    if (!animate)
    {
        stopTimer();
        gritOpacity = target;
        repaint();
        return;
    }

    // While a fade runs, where it is heading decides: Grit switched on and off again before the
    // first tick must fade back out, not carry on to fully shown.
    const auto heading = isTimerRunning() ? fadeTo : gritOpacity;

    // Already at, or already heading to, the target: nothing to restart.
    if (std::abs (heading - target) < 0.0001f)
        return;

    // The fade restarts from the opacity on screen, so a reversal midway runs back without a jump:
    // opacity 0.4 switched off fades from 0.4 to 0 over a full 150 ms.
    fadeFrom = gritOpacity;
    fadeTo = target;
    fadeStartMs = UiClock::now();
    fadeDurationMs = 150;
    startTimer (timerMs);
}

void GritBackgroundLayer::timerCallback()
{
    const auto t = UiClock::progress (fadeStartMs, fadeDurationMs);
    gritOpacity = fadeFrom + (fadeTo - fadeFrom) * t;

    if (t >= 1.0f)
        stopTimer();

    repaint();
}

namespace
{
void stretch (juce::Graphics& g, const juce::Image& face, juce::Rectangle<int> bounds)
{
    g.drawImage (face, bounds.toFloat(), juce::RectanglePlacement::stretchToFit);
}

// The pixels a stretched face covers wholly (alpha 255), a rectangle inside the image's bounds.
juce::Rectangle<int> whollyCovered (const juce::Image& drawn)
{
    const auto opaque = [&drawn] (int x, int y) { return drawn.getPixelAt (x, y).getAlpha() == 255; };
    const auto midX = drawn.getWidth() / 2, midY = drawn.getHeight() / 2;
    int left = 0, top = 0, right = drawn.getWidth(), bottom = drawn.getHeight();
    // Each edge is found by scanning inward along the centre row or column to the first opaque
    // pixel, stopping at the middle; a face transparent there gives an empty rectangle.
    while (left < midX && !opaque (left, midY))
        ++left;
    while (right > midX && !opaque (right - 1, midY))
        --right;
    while (top < midY && !opaque (midX, top))
        ++top;
    while (bottom > midY && !opaque (midX, bottom - 1))
        --bottom;
    return juce::Rectangle<int>::leftTopRightBottom (left, top, right, bottom);
}
} // namespace

void GritBackgroundLayer::ScaledFace::update (int w, int h, float pixelScale)
{
    // Resampled only when the size or pixel scale changes; otherwise the cached image and coverage
    // stand.
    if (w == width && h == height && juce::exactlyEqual (pixelScale, scale))
        return;

    width = w;
    height = h;
    scale = pixelScale;
    // Drawn through the same scale and placement as a direct paint, so every pixel matches it.
    juce::Image drawn (juce::Image::ARGB, juce::jmax (1, (int)std::ceil ((float)w * pixelScale)),
                       juce::jmax (1, (int)std::ceil ((float)h * pixelScale)), true);
    {
        juce::Graphics g (drawn);
        g.addTransform (juce::AffineTransform::scale (pixelScale));
        stretch (g, source, {w, h});
    }
    covered = whollyCovered (drawn);
    // The coverage is measured on the ARGB drawing first, since it needs alpha, before the copy
    // takes the source's pixel format.
    scaled = drawn.convertedToFormat (source.getFormat());
}

void GritBackgroundLayer::drawFace (juce::Graphics& g, ScaledFace& face, juce::Rectangle<int> bounds)
{
    const auto pixelScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    face.update (bounds.getWidth(), bounds.getHeight(), pixelScale);
    // The cached copy is in physical pixels, so it is drawn at 0,0 under the inverse scale,
    // clipped to its wholly opaque part.
    const auto toPixels = juce::AffineTransform::scale (1.0f / pixelScale);

    {
        juce::Graphics::ScopedSaveState saved (g);
        g.addTransform (toPixels);
        if (g.reduceClipRegion (face.covered))
            g.drawImageAt (face.scaled, 0, 0);
    }

    juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (toPixels);
    // The exclusion is made in pixel coordinates, then the transform is undone so the stretch of
    // the remaining rim uses logical bounds; nothing is drawn when the opaque part covers the
    // whole clip.
    g.excludeClipRegion (face.covered);
    g.addTransform (toPixels.inverted());
    if (!g.getClipBounds().isEmpty())
        stretch (g, face.source, bounds);
}

void GritBackgroundLayer::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds();
    const auto showsGrit = gritOpacity > 0.001f;

    if (pendingBackground.valid())
    {
        adopt (pendingBackground.get(), gritImage);
        pendingBackground = {};
    }
    // The Grit future stays pending while Grit is hidden, so it is taken only once Grit needs to
    // show.
    if (showsGrit && pendingGrit.valid())
    {
        adopt (backgroundImage, pendingGrit.get());
        pendingGrit = {};
    }

    if (backgroundImage.isValid())
        drawFace (g, scaledBackground, bounds);
    else
        g.fillAll (UiPalette::backgroundDark);

    if (gritImage.isValid() && showsGrit)
    {
        juce::Graphics::ScopedSaveState saved (g);
        // The animated opacity is clamped before drawing the Grit face over the plain one.
        g.setOpacity (juce::jlimit (0.0f, 1.0f, gritOpacity));
        drawFace (g, scaledGrit, bounds);
    }
}
