/*
 * Blurs an image in place by running blurLine over every row, then every column, sharing one
 * scratch stack sized for the clamped radius.
 */
#include "ui/look/StackBlur.h"

#include <vector>

namespace
{
constexpr int maxRadius = 254;
constexpr int maxChannels = 4;

// One line of `count` pixels, `step` bytes apart, each of `channels` interleaved bytes.
void blurLine (juce::uint8* first, int count, int step, int channels, int radius, std::vector<juce::uint8>& stack)
{
    const int stackSize = 2 * radius + 1;
    // Weights run 1..radius+1..1, totalling (radius+1) squared: radius 2 gives 1,2,3,2,1 over 9.
    // At radius 254 the largest sum, 255 times 65025, still fits in 32 bits.
    const juce::uint32 divisor = (juce::uint32) ((radius + 1) * (radius + 1));
    const auto pixel = [&] (int i) { return first + juce::jlimit (0, count - 1, i) * step; };

    // sum is the weighted total; sumOut holds the centre and the pixels left of it, sumIn those
    // right of it.
    juce::uint32 sum[maxChannels]{}, sumIn[maxChannels]{}, sumOut[maxChannels]{};

    for (int i = -radius; i <= radius; ++i)
    {
        const auto* p = pixel (i);
        auto* slot = stack.data() + (i + radius) * channels;
        const auto weight = (juce::uint32) (radius + 1 - std::abs (i));

        for (int c = 0; c < channels; ++c)
        {
            slot[c] = p[c];
            sum[c] += p[c] * weight;
            (i <= 0 ? sumOut : sumIn)[c] += p[c];
        }
    }

    int centre = radius;

    for (int x = 0; x < count; ++x)
    {
        auto* out = first + x * step;

        // Written in place; pixels leaving the window are read back from the stack copy, not the
        // image, which has already been overwritten there.
        for (int c = 0; c < channels; ++c)
            out[c] = (juce::uint8) (sum[c] / divisor);

        // The oldest pixel leaves on the left, the next one enters on the right.
        auto* oldest = stack.data() + ((centre + stackSize - radius) % stackSize) * channels;
        const auto* incoming = pixel (x + radius + 1);

        // Sliding one pixel lowers every left weight by one and raises every right weight by one,
        // with the new pixel entering at weight 1.
        for (int c = 0; c < channels; ++c)
        {
            sum[c] -= sumOut[c];
            sumOut[c] -= oldest[c];
            oldest[c] = incoming[c];
            sumIn[c] += incoming[c];
            sum[c] += sumIn[c];
        }

        centre = (centre + 1) % stackSize;
        const auto* middle = stack.data() + centre * channels;

        for (int c = 0; c < channels; ++c)
        {
            sumOut[c] += middle[c];
            sumIn[c] -= middle[c];
        }
    }
}
} // namespace

void stackBlur (juce::Image& image, int radius)
{
    if (!image.isValid())
        return;

    radius = juce::jlimit (2, maxRadius, radius);

    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
    const int channels = juce::jmin (data.pixelStride, maxChannels);
    std::vector<juce::uint8> stack ((size_t)((2 * radius + 1) * channels));

    for (int y = 0; y < data.height; ++y)
        blurLine (data.getLinePointer (y), data.width, data.pixelStride, channels, radius, stack);

    for (int x = 0; x < data.width; ++x)
        blurLine (data.getPixelPointer (x, 0), data.height, data.lineStride, channels, radius, stack);
}
