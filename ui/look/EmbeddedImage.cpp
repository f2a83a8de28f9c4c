#include "ui/look/EmbeddedImage.h"

#include "BinaryData.h"

#include <map>
#include <tuple>

namespace
{
// Released with JUCE's other shutdown objects rather than at library unload, after JUCE's own.
// Its futures wait for any decoding still running, so no decoder outlives the library.
class SharedImages : private juce::DeletedAtShutdown
{
public:
    ~SharedImages() override { clearSingletonInstance(); }

    EmbeddedImageFuture get (const EmbeddedImageRequest& request)
    {
        const juce::ScopedLock lock (mutex);
        auto [it, added] = images.try_emplace (keyOf (request));
        // Decoding a 1600 by 960 PNG takes tens of milliseconds: an editor sets up everything else
        // and its window meanwhile.
        if (added)
            it->second = std::async (std::launch::async,
                                     [name = std::string (request.resourceName), w = request.width, h = request.height]
                                     { return decodeEmbeddedImage (name.c_str(), w, h); })
                             .share();
        return it->second;
    }

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL_INLINE (SharedImages)

private:
    using Key = std::tuple<std::string, int, int>;

    static Key keyOf (const EmbeddedImageRequest& request)
    {
        return {request.resourceName, request.width, request.height};
    }

    juce::CriticalSection mutex;
    std::map<Key, EmbeddedImageFuture> images;
};
} // namespace

juce::Image decodeEmbeddedImage (const char* resourceName, int width, int height)
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource (resourceName, size);

    if (data == nullptr || size <= 0)
        return {};

    auto image = juce::ImageFileFormat::loadFrom (data, (size_t)size);

    if (image.isValid() && width > 0 && height > 0)
        return image.rescaled (width, height);

    return image;
}

EmbeddedImageFuture sharedEmbeddedImageSoon (EmbeddedImageRequest request)
{
    return SharedImages::getInstance()->get (request);
}

std::vector<juce::Image> sharedEmbeddedImages (std::initializer_list<EmbeddedImageRequest> requests)
{
    std::vector<EmbeddedImageFuture> pending;
    for (const auto& request : requests)
        pending.push_back (sharedEmbeddedImageSoon (request));

    std::vector<juce::Image> images;
    for (auto& image : pending)
        images.push_back (image.get());
    return images;
}
