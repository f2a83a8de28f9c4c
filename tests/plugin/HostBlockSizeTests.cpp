#include "HostedQuarn.h"
#include "RawBundle.h"

#include <gtest/gtest.h>

#include <limits>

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

namespace
{
// The test signal through the bundle's interfaces in host blocks of `sent` samples (`announced`
// in setupProcessing), with "Input" changed by `changes`, offsets counted from the signal's start.
juce::AudioBuffer<float> renderWithChanges (int announced, int sent, const std::vector<std::pair<int, double>>& changes)
{
    RawBundle::Quarn quarn;
    auto input = testSignal (2);
    juce::AudioBuffer<float> output (2, input.getNumSamples());
    output.clear();
    if (!quarn.loaded() || !quarn.start (announced))
    {
        ADD_FAILURE() << "could not set up the plug-in";
        return output;
    }

    // Two of the largest blocks; the rest of the signal stays unprocessed, alike for every size.
    const auto inGain = quarn.parameter ("Input");
    for (int first = 0; first + sent <= 2 * 4096; first += sent)
    {
        std::vector<RawBundle::Change> blockChanges;
        for (const auto& [at, value] : changes)
            if (first <= at && at < first + sent)
                blockChanges.push_back ({inGain, at - first, value});
        EXPECT_EQ (quarn.process (input, output, first, sent, blockChanges), Steinberg::kResultOk);
    }
    return output;
}
} // namespace

// A parameter change inside an oversized block acts where the announced blocks would have it act:
// at the start of the piece that holds its offset, not from the block's first sample.
TEST (HostBlockSize, aChangeInsideABlockLargerThanAnnouncedActsWithThePieceThatHoldsIt)
{
    const std::vector<std::pair<int, double>> cases[]{
        {{3000, 0.2}},
        {{4095, 0.2}},
        {{1000, 0.9}, {3000, 0.2}},
        {{4096 + 100, 0.9}, {4096 + 2000, 0.1}, {4096 + 2047, 0.6}},
    };

    for (const auto& changes : cases)
    {
        SCOPED_TRACE ("first change at " + juce::String (changes.front().first));
        const auto expected = renderWithChanges (512, 512, changes);
        const auto oversized = renderWithChanges (512, 4096, changes);
        EXPECT_GT (maxDifference (expected, renderWithChanges (512, 512, {})), 0.1f) << "the change did nothing";
        EXPECT_EQ (maxDifference (oversized, expected), 0.0f);
    }
}

// Output silence flags that the host set before the call must not stay on channels that now
// carry sound, in blocks of the announced size and in larger ones.
TEST (HostBlockSize, silenceFlagsOfTheHostAreClearedWhereThePlugInWritesSound)
{
    for (const int sent : {512, 4096})
    {
        SCOPED_TRACE (juce::String (sent) + " samples sent");
        RawBundle::Quarn quarn;
        ASSERT_TRUE (quarn.loaded() && quarn.start (512));
        auto input = testSignal (2);
        juce::AudioBuffer<float> output (2, input.getNumSamples());

        ASSERT_EQ (quarn.process (input, output, 0, sent, {}, 0x3), Steinberg::kResultOk);
        ASSERT_GT (output.getMagnitude (0, sent), 0.1f);
        EXPECT_EQ (quarn.lastSilenceFlags, 0u);
    }
}

// A sample count below zero, or beyond any buffer a host could hold, is no audio: nothing is read
// or written (AddressSanitizer watches the buffers), and the next block is processed as usual.
TEST (HostBlockSize, aNegativeOrAbsurdSampleCountIsNoAudio)
{
    for (const int claimed : {-1, -512, std::numeric_limits<int>::min(), 1 << 30, std::numeric_limits<int>::max()})
    {
        SCOPED_TRACE (juce::String (claimed) + " samples claimed");
        RawBundle::Quarn quarn;
        ASSERT_TRUE (quarn.loaded() && quarn.start (512));
        auto input = testSignal (2);
        juce::AudioBuffer<float> output (2, 512);
        output.clear();

        quarn.process (input, output, 0, claimed);
        EXPECT_EQ (output.getMagnitude (0, 512), 0.0f);

        EXPECT_EQ (quarn.process (input, output, 0, 512), Steinberg::kResultOk);
        EXPECT_GT (output.getMagnitude (0, 512), 0.1f);
    }
}
