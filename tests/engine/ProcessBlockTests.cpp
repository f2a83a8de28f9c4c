/*
 * Drives QuarnAudioProcessor through processBlock with signals from TestSupport and checks its
 * output sample by sample. The tests cover bit-exact pass-through at defaults, the bypass
 * crossfade, the declick fade after a state reload, independence from host block size, mono and
 * stereo equivalence, the return to rest after silence, and empty or unprepared input. Meters are
 * read back through getEditorExchange, which has two slots for each meter. Most tests start from
 * makePrepared; a few set parameters before calling prepareToPlay.
 */
#include "TestSupport.h"

#include "parameters/ParameterIds.h"
#include "engine/TransferCurves.h"

#include <gtest/gtest.h>

namespace ids = ParameterIds;
using TestSupport::makePrepared;
using TestSupport::setParameter;

namespace
{
// All sample counts below, such as the ramp lengths, assume this rate.
constexpr double rate = 48000.0;
constexpr int bypassSamples = 960;  // 20 ms at 48 kHz
constexpr int declickSamples = 720; // 15 ms at 48 kHz

// Sends the whole buffer as one host block with no MIDI.
void process (QuarnAudioProcessor& processor, juce::AudioBuffer<float>& audio)
{
    juce::MidiBuffer midi;
    processor.processBlock (audio, midi);
}
} // namespace

// Checks both meter slots even for one channel, so a mono instance must report its peak in both.
TEST (ProcessBlock, defaultSettingsPassMinusSixDbfsBitForBitWithoutGainReduction)
{
    for (int channels : {1, 2})
    {
        auto processor = makePrepared (rate, 512, channels);
        const auto input = TestSupport::sine (channels, 4096, rate, TransferCurves::dbToGain (-6.0f));
        auto output = input;
        TestSupport::processInBlocks (*processor, output, 512);

        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < input.getNumSamples(); ++i)
                ASSERT_EQ (output.getSample (c, i), input.getSample (c, i))
                    << channels << " channels, " << c << ", " << i;

        for (size_t c = 0; c < 2; ++c)
        {
            EXPECT_EQ (processor->getEditorExchange().gainReductionDb[c].load(), 0.0f);
            // The tolerance allows for sampled sine peaks that fall slightly below the -6 dB
            // amplitude.
            EXPECT_NEAR (processor->getEditorExchange().outputPeakDb[c].load(), -6.0f, 0.05f);
        }
    }
}

// A +6 dB input gain makes the wet path differ from the dry one. The warm-up block lets that gain
// settle before bypass is switched on.
TEST (ProcessBlock, bypassCrossfadesLinearlyToTheDryInputOverTwentyMilliseconds)
{
    auto processor = makePrepared (rate, 2048);
    const auto gain = TransferCurves::dbToGain (6.0f);
    setParameter (*processor, ids::inGainDb, 6.0f);
    auto warmUp = TestSupport::sine (2, 2048, rate, 0.1f);
    process (*processor, warmUp);

    setParameter (*processor, ids::bypassOn, 1.0f);
    const auto dry = TestSupport::sine (2, 2048, rate, 0.1f);
    auto output = dry;
    process (*processor, output);

    for (int c = 0; c < 2; ++c)
    {
        for (int i = 0; i < 2048; ++i)
        {
            const auto x = dry.getSample (c, i);
            // The wet weight falls by 1/960 per sample and already starts moving at sample 0,
            // which is 959/960 wet. It reaches 0 at sample 959 and stays clamped there. Each
            // expected output is dry + mix * (wet - dry).
            const auto mix = std::max (0.0f, 1.0f - (float)(i + 1) / bypassSamples);
            ASSERT_NEAR (output.getSample (c, i), x + mix * (x * gain - x), 1.0e-6f) << c << ", " << i;
        }

        // Once the ramp has ended, the output must be exactly dry, not merely close to it.
        EXPECT_EQ (output.getSample (c, 2047), dry.getSample (c, 2047));
    }

    // Bypass off again: the wet signal fades back in over the same time.
    setParameter (*processor, ids::bypassOn, 0.0f);
    output = dry;
    process (*processor, output);
    // The ramp back runs the other way: at sample 479 the wet weight is 480/960 = 0.5, so the
    // expected output is x * (1 + 0.5 * (gain - 1)).
    EXPECT_NEAR (output.getSample (0, 479), dry.getSample (0, 479) * (1.0f + 0.5f * (gain - 1.0f)), 1.0e-6f);
    // Past the 960-sample ramp the output is fully wet, so it equals x * gain exactly.
    EXPECT_EQ (output.getSample (0, 1500), dry.getSample (0, 1500) * gain);
}

// The settings are made before prepareToPlay, so bypass is already complete when processing starts
// and no crossfade is expected. Gain, HPF and link mode are set only to show that none of them
// reaches the output.
TEST (ProcessBlock, fullyBypassedLeavesTheBufferUntouchedAndMetersTheInput)
{
    auto owned = TestSupport::makeProcessor();
    auto& processor = *owned;
    setParameter (processor, ids::bypassOn, 1.0f);
    setParameter (processor, ids::inGainDb, 12.0f);
    setParameter (processor, ids::inputHpf, 300.0f);
    setParameter (processor, ids::clampLinkMode, 1.0f);
    processor.prepareToPlay (rate, 512);

    // A stale reading seeded here must be overwritten with 0 by the bypassed block.
    processor.getEditorExchange().gainReductionDb[1] = -9.0f;

    const auto input = TestSupport::noise (2, 512, 0.3f);
    auto output = input;
    process (processor, output);

    EXPECT_EQ (TestSupport::maxAbsDifference (input, output, 0, 0), 0.0f);
    EXPECT_EQ (TestSupport::maxAbsDifference (input, output, 1, 1), 0.0f);

    for (size_t c = 0; c < 2; ++c)
    {
        // The peak meter reads the input's own magnitude, since the bypassed output equals the
        // input.
        EXPECT_FLOAT_EQ (processor.getEditorExchange().outputPeakDb[c].load(),
                         juce::Decibels::gainToDecibels (input.getMagnitude ((int)c, 0, 512)));
        EXPECT_EQ (processor.getEditorExchange().gainReductionDb[c].load(), 0.0f);
    }
}

// Each block of 40000 samples is far longer than the 960-sample ramp. After each toggle the whole
// block must already sit at the new mix, from its first sample to its last, including both sides
// of sample 32768.
TEST (ProcessBlock, aBlockLongerThanTheRampsJumpsTheBypassMix)
{
    auto processor = makePrepared (rate, 512);
    setParameter (*processor, ids::inGainDb, 6.0f);
    const auto gain = TransferCurves::dbToGain (6.0f);
    const auto dry = TestSupport::sine (2, 40000, rate, 0.1f);

    setParameter (*processor, ids::bypassOn, 1.0f);
    auto output = dry;
    process (*processor, output);
    EXPECT_EQ (TestSupport::maxAbsDifference (dry, output, 0, 0), 0.0f);

    setParameter (*processor, ids::bypassOn, 0.0f);
    output = dry;
    process (*processor, output);

    for (int i : {0, 1, 100, 32767, 32768, 39999})
        EXPECT_EQ (output.getSample (1, i), dry.getSample (1, i) * gain) << i;
}

// The last output samples of the first block are kept as the values the reload fade starts from.
TEST (ProcessBlock, aStateReloadFadesFromTheLastOutputOverFifteenMilliseconds)
{
    auto processor = makePrepared (rate, 1024, 2);
    auto first = TestSupport::sine (2, 1000, rate, 0.3f, 440.0);
    process (*processor, first);
    const float hold[2]{first.getSample (0, 999), first.getSample (1, 999)};

    // Re-applying the live settings to the active slot replaces the parameter state.
    juce::MemoryBlock live;
    // Reading slot 0 and loading the same data back into it counts as a state reload even though
    // no setting changes.
    ASSERT_TRUE (processor->getSlots().getSlotBlock (0, live));
    ASSERT_TRUE (processor->getSlots().loadBlockIntoSlot (0, live));

    const auto input = TestSupport::noise (2, 1024, 0.2f);
    auto output = input;
    process (*processor, output);

    for (int c = 0; c < 2; ++c)
    {
        // The fade steps by 1/720 per sample and starts at sample 0, so the first output is only
        // 1/720 of the way from the held value to the new input.
        EXPECT_NEAR (output.getSample (c, 0), hold[c] + (input.getSample (c, 0) - hold[c]) / declickSamples, 1.0e-6f);

        for (int i = 0; i < 1024; ++i)
        {
            // The fade reaches the input at sample 719 and stays there. Comparing against the raw
            // input works because the default settings pass the signal bit for bit.
            const auto fade = std::min (1.0f, (float)(i + 1) / declickSamples);
            ASSERT_NEAR (output.getSample (c, i), hold[c] + fade * (input.getSample (c, i) - hold[c]), 1.0e-5f)
                << c << ", " << i;
        }

        EXPECT_EQ (output.getSample (c, 800), input.getSample (c, 800));
    }

    // A second block after the same reload must pass untouched.
    auto next = input;
    process (*processor, next);
    EXPECT_EQ (TestSupport::maxAbsDifference (input, next, 0, 0), 0.0f) << "one fade per reload";
}

// Every block size must give output identical to the first one, including single-sample blocks and
// a 40000-sample block that leaves a shorter tail. Parameters are set and the instance is prepared
// again before each run.
TEST (ProcessBlock, theHostBlockSizeDoesNotChangeTheAudio)
{
    const auto input = TestSupport::noise (2, 48000, 0.25f, 3);
    juce::AudioBuffer<float> reference;

    for (int blockSize : {512, 1, 64, 40000})
    {
        auto processor = makePrepared (rate, 512);
        setParameter (*processor, ids::inGainDb, 3.0f);
        setParameter (*processor, ids::outGainDb, -2.0f);
        setParameter (*processor, ids::inputHpf, 80.0f);
        setParameter (*processor, ids::inputLpf, 9000.0f);
        setParameter (*processor, ids::clampLinkMode, 1.0f);
        setParameter (*processor, ids::safeLimiterMode, 2.0f);
        processor->prepareToPlay (rate, 512);

        auto output = input;
        TestSupport::processInBlocks (*processor, output, blockSize);
        ASSERT_TRUE (TestSupport::allFinite (output));

        if (reference.getNumSamples() == 0)
        {
            reference = output;
            // This confirms that the settings change the signal, so the equality checks below are
            // not trivially true.
            EXPECT_GT (TestSupport::maxAbsDifference (input, output, 0, 0), 0.01f); // the settings do something
            continue;
        }

        EXPECT_EQ (TestSupport::maxAbsDifference (reference, output, 0, 0), 0.0f) << blockSize;
        EXPECT_EQ (TestSupport::maxAbsDifference (reference, output, 1, 1), 0.0f) << blockSize;
    }
}

// Mono output must match each channel of a stereo run fed the same signal in both channels. The
// mono instance must fill both meter slots with the stereo instance's channel 0 readings.
TEST (ProcessBlock, monoAndStereoWithEqualChannelsGiveEqualResultsAndMeters)
{
    auto mono = makePrepared (rate, 512, 1);
    auto stereo = makePrepared (rate, 512, 2);

    for (auto* p : {mono.get(), stereo.get()})
    {
        setParameter (*p, ids::inGainDb, 4.0f);
        setParameter (*p, ids::inputHpf, 150.0f);
    }

    auto monoAudio = TestSupport::noise (1, 4096, 0.3f);
    juce::AudioBuffer<float> stereoAudio (2, 4096);
    stereoAudio.copyFrom (0, 0, monoAudio, 0, 0, 4096);
    stereoAudio.copyFrom (1, 0, monoAudio, 0, 0, 4096);

    TestSupport::processInBlocks (*mono, monoAudio, 512);
    TestSupport::processInBlocks (*stereo, stereoAudio, 512);

    EXPECT_EQ (TestSupport::maxAbsDifference (monoAudio, stereoAudio, 0, 0), 0.0f);
    EXPECT_EQ (TestSupport::maxAbsDifference (monoAudio, stereoAudio, 0, 1), 0.0f);

    for (size_t c = 0; c < 2; ++c)
    {
        EXPECT_EQ (mono->getEditorExchange().outputPeakDb[c].load(),
                   stereo->getEditorExchange().outputPeakDb[0].load());
        EXPECT_EQ (mono->getEditorExchange().gainReductionDb[c].load(),
                   stereo->getEditorExchange().gainReductionDb[0].load());
        EXPECT_EQ (stereo->getEditorExchange().outputPeakDb[c].load(),
                   stereo->getEditorExchange().outputPeakDb[0].load());
    }
}

// Only warm, clara, grit and fx are exercised. Each stage is run on noise, switched off for
// another pass, and then given a silent block before being switched back on. The result must be
// bit-identical to an instance that never ran the stage, so no state from the earlier run may
// survive the silence.
TEST (ProcessBlock, aStageSwitchedOnFromSilenceStartsAsCleanAsInAFreshInstance)
{
    const auto music = TestSupport::noise (2, 4800, 0.3f, 5);
    const auto tune = TestSupport::sine (2, 4800, rate, 0.3f, 220.0);
    juce::AudioBuffer<float> silence (2, 64);

    for (const auto* id : {ids::warm, ids::clara, ids::grit, ids::fx})
    {
        // One instance ran the stage on music, then faded it out; the other never ran it.
        auto used = makePrepared (rate, 64);
        auto fresh = makePrepared (rate, 64);
        setParameter (*used, id, 1.0f);
        auto first = music;
        TestSupport::processInBlocks (*used, first, 64);
        setParameter (*used, id, 0.0f);
        first = music;
        TestSupport::processInBlocks (*used, first, 64);

        juce::AudioBuffer<float> results[2];
        int index = 0;
        for (auto* p : {used.get(), fresh.get()})
        {
            // The buffer is cleared before each instance uses it, because the previous instance
            // processed into it.
            silence.clear();
            process (*p, silence);
            setParameter (*p, id, 1.0f);
            results[index] = tune;
            TestSupport::processInBlocks (*p, results[index++], 64);
        }

        EXPECT_EQ (TestSupport::maxAbsDifference (results[0], results[1], 0, 0), 0.0f) << id;
        EXPECT_EQ (TestSupport::maxAbsDifference (results[0], results[1], 1, 1), 0.0f) << id;
    }
}

// A -12 dB ceiling with a 1000 ms release holds a 0.9 sine down by more than 6 dB, which the
// ASSERT confirms before the silence.
TEST (ProcessBlock, afterSilenceTheLimitersStartFromRestAndTheMetersReadSilence)
{
    auto processor = makePrepared (rate, 512);
    auto& p = *processor;
    setParameter (p, ids::clampCeilDb, -12.0f);
    setParameter (p, ids::releaseMs, 1000.0f);

    auto loud = TestSupport::sine (2, 4096, rate, 0.9f);
    TestSupport::processInBlocks (p, loud, 512);
    ASSERT_LT (p.getEditorExchange().gainReductionDb[0].load(), -6.0f);

    juce::AudioBuffer<float> silence (2, 512);
    silence.clear();
    process (p, silence);

    // Without the silence the 1 s release would still hold the quiet signal down.
    const auto quiet = TestSupport::sine (2, 512, rate, 0.05f);
    auto output = quiet;
    process (p, output);
    EXPECT_EQ (TestSupport::maxAbsDifference (quiet, output, 0, 0), 0.0f);

    // The first silent block still reports the reduction its envelopes held; the next one none.
    process (p, silence);
    // The second silent block is cleared again before it is processed, so its meters reflect true
    // silence: a -100 dB peak floor and no gain reduction.
    silence.clear();
    process (p, silence);

    for (size_t c = 0; c < 2; ++c)
    {
        EXPECT_EQ (p.getEditorExchange().outputPeakDb[c].load(), -100.0f);
        EXPECT_EQ (p.getEditorExchange().gainReductionDb[c].load(), 0.0f);
    }
}

// An unprepared processor must leave the audio alone, and its peak meter stays at the -100 dB
// floor.
TEST (ProcessBlock, anEmptyBlockOrAnUnpreparedProcessorChangesNothing)
{
    auto owned = TestSupport::makeProcessor();
    auto& unprepared = *owned;
    auto audio = TestSupport::sine (2, 64, rate, 0.5f);
    const auto copy = audio;
    process (unprepared, audio);
    EXPECT_EQ (TestSupport::maxAbsDifference (audio, copy, 0, 0), 0.0f);
    EXPECT_EQ (unprepared.getEditorExchange().outputPeakDb[0].load(), -100.0f);

    auto prepared = makePrepared (rate, 64);
    // A prepared processor given a zero-sample block must not move the meter either.
    juce::AudioBuffer<float> empty (2, 0);
    process (*prepared, empty);
    EXPECT_EQ (prepared->getEditorExchange().outputPeakDb[0].load(), -100.0f);
}

// The instance is prepared for one channel but handed two. The test only requires that it
// processes the buffer and leaves every sample finite.
TEST (ProcessBlock, aMonoPreparedInstanceSurvivesAStereoBuffer)
{
    auto processor = makePrepared (rate, 512, 1);
    setParameter (*processor, ids::inputHpf, 200.0f);
    auto audio = TestSupport::noise (2, 512, 0.5f);
    process (*processor, audio);
    EXPECT_TRUE (TestSupport::allFinite (audio));
}
