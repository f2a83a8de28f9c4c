/*
 * Renders rounded-rectangle shadows into padded images, blurs them once, and hands out references
 * into a map keyed by the quantised inputs, so repeats skip the fill and blur.
 */
#include "ui/look/ShadowCache.h"

#include "ui/look/StackBlur.h"

ShadowCacheKey ShadowCacheKey::make (int width, int height, float cornerRadius, juce::Colour colour, int blur)
{
    // Corner radius is kept in hundredths (12.0 becomes 1200) and blur is raised to 2, so values
    // that round alike share one image.
    return {juce::jmax (width, 1), juce::jmax (height, 1), juce::roundToInt (cornerRadius * 100.0f),
            juce::jmax (blur, 2), (juce::int32)colour.getARGB()};
}

int shadowMargin (int blur)
{
    // Example: blur 10 gives a margin of 26, so a 100 by 40 shape renders into a 152 by 92 image.
    return juce::jmax (2 * blur + 6, 6);
}

juce::Image renderShadowImage (int width, int height, float cornerRadius, juce::Colour colour, int blur)
{
    const auto w = juce::jmax (width, 1), h = juce::jmax (height, 1);
    const auto m = shadowMargin (blur);

    juce::Image image (juce::Image::ARGB, w + 2 * m, h + 2 * m, true, juce::NativeImageType());

    {
        juce::Graphics g (image);
        g.setColour (colour);
        g.fillRoundedRectangle ((float)m, (float)m, (float)w, (float)h, cornerRadius);
    }

    if (image.isValid() && blur > 0)
        stackBlur (image, blur);

    return image;
}

const juce::Image& getCachedShadowImage (int width, int height, float cornerRadius, juce::Colour colour, int blur)
{
    return ShadowCache::getInstance()->get (ShadowCacheKey::make (width, height, cornerRadius, colour, blur),
                                            cornerRadius, colour);
}

const juce::Image& ShadowCache::get (const ShadowCacheKey& key, float cornerRadius, juce::Colour colour)
{
    auto found = images.find (key);

    if (found == images.end())
        found = images.emplace (key, renderShadowImage (key.width, key.height, cornerRadius, colour, key.blur)).first;

    return found->second;
}
