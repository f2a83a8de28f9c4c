#include "HostedQuarn.h"

#include <gtest/gtest.h>

// A host that hands over more samples in one call than it announced in setupProcessing breaks
// the rules, but must not be taken down: the block is processed in pieces of the announced size,
// so it sounds exactly as if the host had sent those pieces itself. The test reads and writes
// the whole block, so a write past the wrapper's buffers shows under AddressSanitizer.
namespace
{
constexpr double rate = 48000.0;

juce::AudioBuffer<float> testSignal (int channels)
{
    juce::AudioBuffer<float> audio (channels, 12000);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            audio.setSample (c, i, 0.8f * std::sin ((float)i * (0.031f + 0.007f * (float)c)));
    return audio;
}

// The plug-in told of blocks of `announced` samples, then sent blocks of `sent`.
juce::AudioBuffer<float> renderThrough (int channels, int announced, int sent)
{
    auto plugin = HostedQuarn::load (rate, announced);
    auto audio = testSignal (channels);
    if (plugin == nullptr || !plugin->prepare (channels, rate, announced) ||
        !plugin->setParameterFromText ("inGainDb", "-9") || !plugin->setParameterFromText ("inputLpf", "3000"))
    {
        ADD_FAILURE() << "could not set up the plug-in";
        return {};
    }

    plugin->render (audio, sent);
    return audio;
}

float maxDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    float most = 0.0f;
    for (int c = 0; c < a.getNumChannels(); ++c)
        for (int i = 0; i < a.getNumSamples(); ++i)
            most = std::max (most, std::abs (a.getSample (c, i) - b.getSample (c, i)));
    return most;
}
} // namespace

TEST (HostBlockSize, aBlockLargerThanAnnouncedSoundsAsTheAnnouncedBlocksWould)
{
    struct Case
    {
        int channels, announced, sent;
    };

    // The sizes a host was seen to send, a last piece shorter than the others, pieces of one sample.
    const Case cases[]{{2, 64, 4096}, {2, 512, 600}, {1, 512, 600}, {2, 100, 12000}, {2, 1, 300}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.channels) + " channel(s), " + juce::String (c.announced) + " announced, " +
                      juce::String (c.sent) + " sent");
        const auto expected = renderThrough (c.channels, c.announced, c.announced);
        const auto oversized = renderThrough (c.channels, c.announced, c.sent);
        ASSERT_EQ (oversized.getNumSamples(), expected.getNumSamples());

        // Processed at all: the input gain and the filter change the signal.
        EXPECT_GT (maxDifference (expected, testSignal (c.channels)), 0.1f);
        EXPECT_EQ (maxDifference (oversized, expected), 0.0f);
    }
}

// Without any size announced there are no buffers to process with: the host hears silence.
TEST (HostBlockSize, aBlockAfterAnAnnouncedSizeOfZeroIsSilence)
{
    const auto output = renderThrough (2, 0, 512);
    ASSERT_EQ (output.getNumSamples(), testSignal (2).getNumSamples());
    EXPECT_EQ (output.getMagnitude (0, output.getNumSamples()), 0.0f);
}
