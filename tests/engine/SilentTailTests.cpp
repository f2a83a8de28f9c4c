#include "TestSupport.h"

#include <BinaryData.h>

#include <gtest/gtest.h>

// After the music stops the output must die away: a setting that keeps humming on silence is a
// fault the host hears as noise in every pause.

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;
constexpr int blocksPerSecond = (int)rate / blockSize;

// The engine's own notion of silence.
constexpr float silentLevel = 1.0e-6f;

// Sets every parameter a factory preset stores.
void applyFactoryPreset (QuarnAudioProcessor& processor, const char* resourceName)
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource (resourceName, size);
    ASSERT_NE (data, nullptr) << resourceName;

    const auto xml = juce::parseXML (juce::String::fromUTF8 (data, size));
    ASSERT_NE (xml, nullptr) << resourceName;

    for (auto* param : xml->getChildWithTagNameIterator ("PARAM"))
        TestSupport::setParameter (processor, param->getStringAttribute ("id").toRawUTF8(),
                                   (float)param->getDoubleAttribute ("value"));
}

// One second of full-scale noise, then 30 s of silence; returns each channel's peak over
// the last second.
std::array<float, 2> lastSecondPeaksAfterNoise (QuarnAudioProcessor& processor, juce::int64 seed)
{
    auto noise = TestSupport::noise (2, (int)rate, 1.0f, seed);
    TestSupport::processInBlocks (processor, noise, blockSize);

    std::array<float, 2> peaks{};
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    const auto silentBlocks = 30 * blocksPerSecond;

    for (int b = 0; b < silentBlocks; ++b)
    {
        block.clear();
        processor.processBlock (block, midi);

        if (b >= silentBlocks - blocksPerSecond)
            for (int c = 0; c < 2; ++c)
                peaks[(size_t)c] = std::max (peaks[(size_t)c], block.getMagnitude (c, 0, blockSize));
    }

    return peaks;
}
} // namespace

TEST (SilentTail, factoryPresetsDecayBelowTheSilentLevelAfterThirtySecondsOfSilence)
{
    // Denormals are left to the plug-in, as a host may leave them.
    juce::FloatVectorOperations::disableDenormalisedNumberSupport (false);

    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        const auto* preset = BinaryData::namedResourceList[i];
        if (!juce::String (preset).endsWith ("_tam"))
            continue;

        // Noises after which, left alone, the Warm high-pass keeps a tiny oscillation going on
        // one channel (27: the right, 38: the left).
        for (juce::int64 seed : {27, 38})
        {
            auto processor = TestSupport::makePrepared (rate, blockSize);
            applyFactoryPreset (*processor, preset);
            const auto peaks = lastSecondPeaksAfterNoise (*processor, seed);

            EXPECT_LE (peaks[0], silentLevel) << preset << ", seed " << seed << ", left";
            EXPECT_LE (peaks[1], silentLevel) << preset << ", seed " << seed << ", right";
        }
    }
}
