#include "ui/look/EmbeddedImage.h"

#include "BinaryData.h"

#include <map>
#include <thread>
#include <tuple>

namespace
{
// Released with JUCE's other shutdown objects rather than at library unload, after JUCE's own.
class SharedImages : private juce::DeletedAtShutdown
{
public:
    ~SharedImages() override { clearSingletonInstance(); }

    std::vector<juce::Image> get (std::initializer_list<EmbeddedImageRequest> requests)
    {
        const juce::ScopedLock lock (mutex);
        std::vector<juce::Image*> missing;
        std::vector<const EmbeddedImageRequest*> missingRequests;

        for (const auto& request : requests)
        {
            auto [it, added] = images.try_emplace (keyOf (request));
            if (added)
            {
                missing.push_back (&it->second);
                missingRequests.push_back (&request);
            }
        }

        // Decoding one 1600 by 960 PNG is tens of milliseconds: the first editor need not wait for
        // them one after another.
        std::vector<std::thread> decoders;
        for (size_t i = 1; i < missing.size(); ++i)
            decoders.emplace_back (
                [image = missing[i], request = missingRequests[i]]
                { *image = decodeEmbeddedImage (request->resourceName, request->width, request->height); });
        if (!missing.empty())
            *missing[0] = decodeEmbeddedImage (missingRequests[0]->resourceName, missingRequests[0]->width,
                                               missingRequests[0]->height);
        for (auto& decoder : decoders)
            decoder.join();

        std::vector<juce::Image> result;
        for (const auto& request : requests)
            result.push_back (images[keyOf (request)]);
        return result;
    }

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL_INLINE (SharedImages)

private:
    using Key = std::tuple<std::string, int, int>;

    static Key keyOf (const EmbeddedImageRequest& request)
    {
        return {request.resourceName, request.width, request.height};
    }

    juce::CriticalSection mutex;
    std::map<Key, juce::Image> images;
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

std::vector<juce::Image> sharedEmbeddedImages (std::initializer_list<EmbeddedImageRequest> requests)
{
    return SharedImages::getInstance()->get (requests);
}
