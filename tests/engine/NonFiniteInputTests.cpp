#include "FailOnJuceAssertion.h"
#include "TestSupport.h"

#include "parameters/ParameterIds.h"

#include <gtest/gtest.h>

namespace ids = ParameterIds;

namespace
{
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

// Every stage on whose output does not depend on a random seed (Trafo's wander does).
void switchOnDeterministicStages (QuarnAudioProcessor& p, float mode)
{
    for (auto* id : {ids::warm, ids::clara, ids::tube, ids::grit, ids::fx})
        TestSupport::setParameter (p, id, 1.0f);

    TestSupport::setParameter (p, ids::mode, mode);
    TestSupport::setParameter (p, ids::inputHpf, 120.0f);
    TestSupport::setParameter (p, ids::inputLpf, 3000.0f);
    TestSupport::setParameter (p, ids::inGainDb, 6.0f);
}
} // namespace

// A burst of NaN or infinity must not reach the output, and what follows it must sound as if the
// burst had been silence, from the very next sample on.
TEST (NonFiniteInput, aBurstIsHeardAsSilenceAndNormalOutputResumesAtOnce)
{
    const std::tuple<double, float, int, int> cases[]{
        // sample rate, bad value, burst start, burst length
        {8000.0, notANumber, 100, 1},   {11025.0, infinity, 37, 5}, {22050.0, -infinity, 600, 64},
        {44100.0, notANumber, 511, 2},  {48000.0, infinity, 0, 1},  {96000.0, notANumber, 1000, 300},
        {192000.0, -infinity, 2047, 1},
    };

    for (const auto& [rate, bad, start, length] : cases)
    {
        for (int channels : {1, 2})
        {
            auto clean = TestSupport::noise (channels, 4096, 0.5f, 9);
            for (int c = 0; c < channels; ++c)
                for (int i = start; i < start + length; ++i)
                    clean.setSample (c, i, 0.0f);

            auto poisoned = clean;
            for (int i = start; i < start + length; ++i)
                poisoned.setSample (0, i, bad);

            auto reference = TestSupport::makePrepared (rate, 512, channels);
            auto processor = TestSupport::makePrepared (rate, 512, channels);
            for (auto* p : {reference.get(), processor.get()})
            {
                switchOnDeterministicStages (*p, (float)(channels - 1));
                p->prepareToPlay (rate, 512);
            }

            TestSupport::processInBlocks (*reference, clean, 512);
            TestSupport::processInBlocks (*processor, poisoned, 512);

            const auto label = juce::String (rate) + " Hz, " + juce::String (channels) + " channels";
            EXPECT_TRUE (TestSupport::allFinite (poisoned)) << label;
            for (int c = 0; c < channels; ++c)
                EXPECT_EQ (TestSupport::maxAbsDifference (clean, poisoned, c, c), 0.0f) << label;
            EXPECT_GT (processor->getEditorExchange().outputPeakDb[0].load(), -40.0f) << label;
        }
    }
}

TEST (NonFiniteInput, aBypassedOrCrossfadingBlockPassesNoNonFiniteSample)
{
    auto processor = TestSupport::makePrepared (48000.0, 512);
    juce::MidiBuffer midi;

    for (float bypass : {1.0f, 1.0f, 0.0f})
    {
        TestSupport::setParameter (*processor, ids::bypassOn, bypass);
        auto audio = TestSupport::noise (2, 512, 0.5f);
        audio.setSample (1, 10, notANumber);
        audio.setSample (0, 300, -infinity);
        processor->processBlock (audio, midi);

        EXPECT_TRUE (TestSupport::allFinite (audio)) << bypass;
        EXPECT_TRUE (std::isfinite (processor->getEditorExchange().outputPeakDb[0].load()));
        EXPECT_TRUE (std::isfinite (processor->getEditorExchange().outputPeakDb[1].load()));
    }
}

// Finite input so large that the chain overflows: the output stays finite and the chain comes back.
TEST (NonFiniteInput, anOverflowingChainIsClearedAndRecovers)
{
    auto processor = TestSupport::makePrepared (48000.0, 512);
    TestSupport::setParameter (*processor, ids::inGainDb, 30.0f);
    TestSupport::setParameter (*processor, ids::safeLimiterMode, 0.0f);
    processor->prepareToPlay (48000.0, 512);
    juce::MidiBuffer midi;

    auto huge = TestSupport::noise (2, 512, 3.0e38f);
    processor->processBlock (huge, midi);
    EXPECT_TRUE (TestSupport::allFinite (huge));

    auto normal = TestSupport::noise (2, 512, 0.01f, 4);
    processor->processBlock (normal, midi);
    EXPECT_TRUE (TestSupport::allFinite (normal));
    EXPECT_GT (normal.getMagnitude (0, 0, 512), 0.01f);
}

// Every fixed design must stay stable at every sample rate the host may choose.
TEST (NonFiniteInput, everyStageOnStaysFiniteAtEverySampleRate)
{
    for (double rate :
         {8000.0, 11025.0, 16000.0, 22050.0, 32000.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0})
    {
        for (float mode : {0.0f, 1.0f})
        {
            auto processor = TestSupport::makePrepared (rate, 512);
            switchOnDeterministicStages (*processor, mode);
            TestSupport::setParameter (*processor, ids::trafo, 1.0f);
            processor->prepareToPlay (rate, 512);

            auto audio = TestSupport::noise (2, (int)rate / 2, 1.0f);
            TestSupport::processInBlocks (*processor, audio, 512);

            EXPECT_TRUE (TestSupport::allFinite (audio)) << rate << " Hz, mode " << mode;
            EXPECT_GT (audio.getRMSLevel (0, audio.getNumSamples() / 2, audio.getNumSamples() / 2), 1.0e-3f)
                << rate << " Hz, mode " << mode;
        }
    }
}

// A host may automate a parameter with NaN or an infinity (the VST3 wrapper passes it on): the
// engine goes on with that parameter's last finite value, so the output is what it would have
// been without the bad value.
TEST (NonFiniteInput, anAutomatedValueThatIsNoFiniteNumberKeepsTheLastFiniteValue)
{
    const std::pair<const char*, float> settings[]{
        {ids::inGainDb, 6.0f},   {ids::outGainDb, -3.0f},      {ids::clampCeilDb, -9.0f},  {ids::releaseMs, 300.0f},
        {ids::inputHpf, 150.0f}, {ids::inputLpf, 4000.0f},     {ids::warm, 1.0f},          {ids::trafo, 0.0f},
        {ids::tube, 1.0f},       {ids::clara, 1.0f},           {ids::grit, 1.0f},          {ids::fx, 1.0f},
        {ids::mode, 1.0f},       {ids::safeLimiterMode, 2.0f}, {ids::clampLinkMode, 1.0f}, {ids::bypassOn, 0.0f},
    };

    for (const auto bad : {notANumber, infinity, -infinity})
    {
        for (const auto& [badId, unused] : settings)
        {
            SCOPED_TRACE (juce::String (badId) + " " + juce::String (bad));

            auto reference = TestSupport::makePrepared (48000.0, 256);
            auto processor = TestSupport::makePrepared (48000.0, 256);
            for (auto* p : {reference.get(), processor.get()})
                for (const auto& [id, value] : settings)
                    TestSupport::setParameter (*p, id, value);

            auto before = TestSupport::noise (2, 2048, 0.7f, 3);
            auto beforeToo = before;
            TestSupport::processInBlocks (*reference, before, 256);
            TestSupport::processInBlocks (*processor, beforeToo, 256);

            // What the VST3 wrapper does with a value from the host: straight to the parameter,
            // whose range asserts that it is out of bounds.
            {
                const FailOnJuceAssertion::Expect outOfRange ("juce_NormalisableRange.h");
                processor->getParameterState().getParameter (badId)->setValueNotifyingHost (bad);
            }

            auto expected = TestSupport::noise (2, 8192, 0.7f, 4);
            auto actual = expected;
            TestSupport::processInBlocks (*reference, expected, 256);
            TestSupport::processInBlocks (*processor, actual, 256);

            ASSERT_TRUE (TestSupport::allFinite (actual));
            EXPECT_GT (actual.getMagnitude (0, actual.getNumSamples()), 0.01f) << "not muted";

            // The framework's parameters turn an infinity into the end of their range, and a
            // choice turns NaN into one of its options, before the engine sees the value; what
            // reaches the engine as it is must leave the sound as it was.
            if (!std::isfinite (processor->getParameterState().getRawParameterValue (badId)->load()))
            {
                for (int c = 0; c < 2; ++c)
                    EXPECT_LE (TestSupport::maxAbsDifference (expected, actual, c, c), 1.0e-6f);
            }
        }
    }
}
