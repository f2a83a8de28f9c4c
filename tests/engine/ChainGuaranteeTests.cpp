/*
 * Drives the whole processor through its parameters and checks its output promises. The clamp
 * holds peaks at its threshold, limiter modes 1 and 2 hold the hard stop, and with the limiter off
 * the output gain can pass full scale. The link mode picks per-channel or shared reduction and
 * glides when switched, and the editor's clip shape bends peaks. Each test sets its values,
 * prepares the processor again, processes in blocks and then reads peaks or the editor's gain
 * reduction readouts.
 */
#include "TestSupport.h"

#include "parameters/ParameterIds.h"
#include "engine/TransferCurves.h"

#include <gtest/gtest.h>

// The output promises users rely on, checked through the whole processor with its parameters.
namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;
// Used as a relative allowance on a threshold, for example threshold * (1 + floatRounding).
constexpr float floatRounding = 1.0e-6f; // relative: a gain times a level rounded once

// Peak of one channel from start to the end, so the samples before a reduction settles can be
// skipped.
float peakOf (const juce::AudioBuffer<float>& audio, int channel, int start = 0)
{
    return audio.getMagnitude (channel, start, audio.getNumSamples() - start);
}

float peakOf (const juce::AudioBuffer<float>& audio)
{
    // The largest channel peak, or 0 when the buffer has no channels.
    float peak = 0.0f;
    for (int c = 0; c < audio.getNumChannels(); ++c)
        peak = std::max (peak, peakOf (audio, c));
    return peak;
}

// A loud left channel over a quiet right one, as one buffer.
juce::AudioBuffer<float> loudLeftQuietRight (int numSamples, float loud, float quiet)
{
    // A full-scale sine scaled per channel. With loud 2 and quiet 0.25, the channels peak at 2 and
    // 0.25.
    auto audio = TestSupport::sine (2, numSamples, rate, 1.0f, 440.0);
    audio.applyGain (0, 0, numSamples, loud);
    audio.applyGain (1, 0, numSamples, quiet);
    return audio;
}
} // namespace

TEST (ChainGuarantees, theClampKeepsEveryOutputSampleAtOrUnderItsThresholdWhateverTheShapeGritAndLink)
{
    for (auto ceilingDb : {0.0f, -6.0f, -18.0f})
        for (int shape = 0; shape <= 2; ++shape)
            for (auto grit : {0.0f, 1.0f})
                for (auto link : {0.0f, 1.0f})
                {
                    auto processor = TestSupport::makePrepared (rate, blockSize);
                    // Mode 0 turns the safety limiter off, so the clamp alone bounds the output.
                    TestSupport::setParameter (*processor, ParameterIds::safeLimiterMode, 0.0f);
                    // An 18 dB input boost drives the 0.9 noise past every ceiling tried.
                    TestSupport::setParameter (*processor, ParameterIds::inGainDb, 18.0f);
                    TestSupport::setParameter (*processor, ParameterIds::clampCeilDb, ceilingDb);
                    TestSupport::setParameter (*processor, ParameterIds::grit, grit);
                    TestSupport::setParameter (*processor, ParameterIds::clampLinkMode, link);
                    // The clip shape is set through the editor exchange rather than a parameter,
                    // before the processor is prepared again.
                    processor->getEditorExchange().clipShapeOne = shape;
                    processor->prepareToPlay (rate, blockSize);

                    auto audio = TestSupport::noise (2, 24000, 0.9f);
                    TestSupport::processInBlocks (*processor, audio, blockSize);

                    // For a 0 dB ceiling the threshold is limitThresholdFactor itself.
                    const auto threshold = TransferCurves::dbToGain (ceilingDb) * TransferCurves::limitThresholdFactor;
                    EXPECT_LE (peakOf (audio), threshold * (1.0f + floatRounding))
                        << "ceiling " << ceilingDb << ", shape " << shape << ", grit " << grit << ", link " << link;
                    // A lower bound as well, so a chain that merely silenced the signal would
                    // fail.
                    EXPECT_GT (peakOf (audio), 0.8f * threshold) << "the signal reaches the ceiling";
                }
}

TEST (ChainGuarantees, safeAndAggroNeverLetASampleOverTheHardStopWhateverTheGains)
{
    for (auto mode : {1.0f, 2.0f})
        for (auto outGainDb : {0.0f, 12.0f, 30.0f})
            for (auto link : {0.0f, 1.0f})
                for (auto fx : {0.0f, 1.0f})
                {
                    auto processor = TestSupport::makePrepared (rate, blockSize);
                    TestSupport::setParameter (*processor, ParameterIds::safeLimiterMode, mode);
                    // A 30 dB input boost, up to 30 dB of output gain and every coloring switched
                    // on all try to push samples past the hard stop.
                    TestSupport::setParameter (*processor, ParameterIds::inGainDb, 30.0f);
                    TestSupport::setParameter (*processor, ParameterIds::outGainDb, outGainDb);
                    TestSupport::setParameter (*processor, ParameterIds::clampLinkMode, link);
                    TestSupport::setParameter (*processor, ParameterIds::fx, fx);
                    for (auto id : {ParameterIds::warm, ParameterIds::clara, ParameterIds::trafo, ParameterIds::tube})
                        TestSupport::setParameter (*processor, id, 1.0f);
                    processor->prepareToPlay (rate, blockSize);

                    auto audio = loudLeftQuietRight (24000, 1.0f, 0.3f);
                    TestSupport::processInBlocks (*processor, audio, blockSize);

                    // Unlike the clamp test, no rounding allowance is given.
                    EXPECT_LE (peakOf (audio), TransferCurves::safeLimitCeiling)
                        << "mode " << mode << ", out " << outGainDb << " dB, link " << link << ", fx " << fx;
                }
}

TEST (ChainGuarantees, withTheSafetyLimiterOffTheOutputGainCanExceedFullScale)
{
    auto processor = TestSupport::makePrepared (rate, blockSize);
    TestSupport::setParameter (*processor, ParameterIds::safeLimiterMode, 0.0f);
    TestSupport::setParameter (*processor, ParameterIds::outGainDb, 12.0f);
    processor->prepareToPlay (rate, blockSize);

    // -0.05 dB is a gain of about 0.994 and +12 dB about 3.98, so a full-scale sine should peak
    // near 3.96.
    auto audio = TestSupport::sine (2, 9600, rate, 1.0f);
    TestSupport::processInBlocks (*processor, audio, blockSize);

    EXPECT_GT (peakOf (audio), 3.5f); // the clamp's -0.05 dB threshold, then +12 dB
    // Channel 0's readout shows just the clamp's 0.05 dB, so no other stage reduces.
    EXPECT_NEAR (processor->getEditorExchange().gainReductionDb[0].load(), -0.05f, 0.01f) << "only the clamp reduces";
}

TEST (ChainGuarantees, dualMonoReducesOnlyTheLoudChannelAndStereoReducesBoth)
{
    for (auto link : {0.0f, 1.0f})
    {
        auto processor = TestSupport::makePrepared (rate, blockSize);
        TestSupport::setParameter (*processor, ParameterIds::clampLinkMode, link);
        processor->prepareToPlay (rate, blockSize);

        // Left at 2.0 is about 6 dB over full scale and needs reducing, while right at 0.25 stays
        // under the threshold.
        auto audio = loudLeftQuietRight (9600, 2.0f, 0.25f);
        const auto input = audio;
        TestSupport::processInBlocks (*processor, audio, blockSize);

        EXPECT_LT (peakOf (audio, 0), 1.0f);
        // Bringing 2.0 under 1.0 takes more than 6.02 dB, hence the bound of -5.9.
        EXPECT_LT (processor->getEditorExchange().gainReductionDb[0].load(), -5.9f);

        // Link 1 is Dual Mono: the quiet channel must pass bit for bit, with a readout of 0.
        if (link > 0.5f)
        {
            EXPECT_EQ (TestSupport::maxAbsDifference (audio, input, 1, 1), 0.0f);
            EXPECT_EQ (processor->getEditorExchange().gainReductionDb[1].load(), 0.0f);
        }
        else
        {
            // In Stereo, after 480 samples (10 ms) the quiet channel is below half its level,
            // taking the loud channel's reduction.
            EXPECT_LT (peakOf (audio, 1, 480), 0.25f * 0.51f) << "once the loud channel has reached the threshold";
            EXPECT_NEAR (processor->getEditorExchange().gainReductionDb[1].load(),
                         processor->getEditorExchange().gainReductionDb[0].load(), 0.01f);
        }
    }
}

TEST (ChainGuarantees, switchingTheLinkWhileLimitingGlidesOverTwentyMilliseconds)
{
    // In Dual Mono the quiet channel passes unreduced; switched to Stereo it takes the loud
    // channel's reduction, gliding over the 960 samples of the link ramp at 48 kHz.
    auto processor = TestSupport::makePrepared (rate, blockSize);
    // Starts in Dual Mono for 9600 samples (200 ms), so the reduction settles before the switch to
    // Stereo.
    TestSupport::setParameter (*processor, ParameterIds::clampLinkMode, 1.0f);
    processor->prepareToPlay (rate, blockSize);
    auto before = loudLeftQuietRight (9600, 2.0f, 0.25f);
    TestSupport::processInBlocks (*processor, before, blockSize);

    TestSupport::setParameter (*processor, ParameterIds::clampLinkMode, 0.0f);
    auto after = loudLeftQuietRight (4800, 2.0f, 0.25f);
    const auto input = after;
    TestSupport::processInBlocks (*processor, after, blockSize);

    std::vector<float> gains;
    // The 1200 samples after the switch cover the 960-sample ramp with room to spare, so the end
    // of the glide falls inside the window.
    for (int i = 0; i < 1200; ++i)
        if (std::abs (input.getSample (1, i)) > 0.1f)
            gains.push_back (std::abs (after.getSample (1, i)) / std::abs (input.getSample (1, i)));

    ASSERT_GT (gains.size(), 100u);
    EXPECT_GT (gains.front(), 0.99f);
    // The gain ends below 0.51, close to the loud channel's reduction of about 6 dB.
    EXPECT_LT (gains.back(), 0.51f);
    const auto between = std::count_if (gains.begin(), gains.end(), [] (float g) { return g > 0.6f && g < 0.9f; });
    EXPECT_GT (between, 100) << "a glide, not a jump";
    for (size_t i = 1; i < gains.size(); ++i)
        ASSERT_LT (std::abs (gains[i] - gains[i - 1]), 0.02f) << "step at " << i;
}

TEST (ChainGuarantees, theEditorsClipShapeBendsPeaksUnderTheCeilingAndVintageNeverClipsHard)
{
    // A sine at 0.95 of full scale: under the limiter threshold, inside both soft knees.
    const auto peakWith = [] (int clipShape, float mode)
    {
        auto processor = TestSupport::makePrepared (rate, blockSize);
        TestSupport::setParameter (*processor, ParameterIds::mode, mode);
        processor->getEditorExchange().clipShapeOne = clipShape;
        processor->prepareToPlay (rate, blockSize);
        auto audio = TestSupport::sine (2, 4800, rate, 0.95f);
        TestSupport::processInBlocks (*processor, audio, blockSize);
        // The first 480 samples are skipped when the peak is read.
        return peakOf (audio, 0, 480);
    };

    const auto hard = peakWith (0, 0.0f);
    const auto narrow = peakWith (1, 0.0f);
    const auto wide = peakWith (2, 0.0f);
    // The hard shape leaves the 0.95 peak untouched.
    EXPECT_NEAR (hard, 0.95f, 1.0e-4f);
    EXPECT_LT (narrow, 0.949f);
    EXPECT_LT (wide, narrow - 0.01f);
    // Mode 1 is Vintage: with shape 0 it gives exactly the narrow shape's peak.
    EXPECT_EQ (peakWith (0, 1.0f), narrow) << "Vintage clips at least with the narrow knee";
    // Out-of-range shapes are limited to the range 0 to 2.
    EXPECT_EQ (peakWith (5, 0.0f), wide) << "shapes above 2 read as 2";
    EXPECT_EQ (peakWith (-1, 0.0f), hard) << "negative shapes read as 0";
}
