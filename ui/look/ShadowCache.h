#pragma once

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <tuple>

// Blurred shadow shapes for the panels, rendered once per size, corner radius, colour and blur
// and kept for the rest of the session: the blur is the expensive part of a panel's paint.
struct ShadowCacheKey
{
    int width = 1, height = 1, cornerRadiusHundredths = 0, blur = 2;
    juce::int32 argb = 0;

    static ShadowCacheKey make (int width, int height, float cornerRadius, juce::Colour colour, int blur);

    bool operator<(const ShadowCacheKey& other) const
    {
        return std::tie (width, height, cornerRadiusHundredths, blur, argb) <
               std::tie (other.width, other.height, other.cornerRadiusHundredths, other.blur, other.argb);
    }
};

// The shadow margin around a shape of this blur, wide enough to keep the blurred edge inside.
int shadowMargin (int blur);

// A cleared image of the shape plus its margins, the rounded shape filled in the colour and
// blurred with the radius clamped to 2..254.
juce::Image renderShadowImage (int width, int height, float cornerRadius, juce::Colour colour, int blur);

// The cached image for these values, rendered on the first request. The reference stays valid
// until JUCE shuts down.
const juce::Image& getCachedShadowImage (int width, int height, float cornerRadius, juce::Colour colour, int blur);

// The cache itself: released with JUCE's other shutdown objects, never evicted before that.
class ShadowCache : private juce::DeletedAtShutdown
{
public:
    ~ShadowCache() override { clearSingletonInstance(); }

    const juce::Image& get (const ShadowCacheKey& key, float cornerRadius, juce::Colour colour);
    size_t size() const noexcept { return images.size(); }
    void clear() { images.clear(); } // tests start from an empty cache

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL_INLINE (ShadowCache)

private:
    std::map<ShadowCacheKey, juce::Image> images;
};
