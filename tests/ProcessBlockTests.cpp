/*
 * Drives QuarnAudioProcessor::processBlock directly and checks both the exact output samples and
 * the processor's state afterwards. Each test prepares a processor with makePrepared, then sets
 * parameters with setParameter or writes public fields such as envelopes, flags and smoothers. It
 * then runs blocks through the local process helper or EngineTest::processInBlocks. The processor
 * only acts on these writes in a later processBlock call, so every write comes before the call it
 * is meant to affect. The expected values are worked out by hand from the ramp lengths, gains and
 * coefficients the tests assume.
 */
#include "EngineTestSupport.h"

#include "engine/ParameterIds.h"
#include "engine/TransferCurves.h"

#include <gtest/gtest.h>

namespace ids = ParameterIds;
using EngineTest::makePrepared;
using EngineTest::setParameter;

namespace
{
    constexpr double rate = 48000.0;
    // The bypass ramp moves one step per sample, starting at step 1, so sample i is (i + 1) / 960
    // of the way. Sample 479 is halfway, and sample 959 is the first one fully switched.
    constexpr int bypassSamples = 960;  // 20 ms at 48 kHz
    // The reload fade follows the same (i + 1) / 720 pattern, so sample 719 is the first one that
    // is plain input.
    constexpr int declickSamples = 720; // 15 ms at 48 kHz

    // The processor gets an empty MIDI buffer, and the whole audio buffer goes in as one host
    // block.
    void process (QuarnAudioProcessor& processor, juce::AudioBuffer<float>& audio)
    {
        juce::MidiBuffer midi;
        processor.processBlock (audio, midi);
    }
}

TEST (ProcessBlock, defaultSettingsPassMinusSixDbfsBitForBitWithoutGainReduction)
{
    // The meter loop below reads both slots even in the mono run, so a one-channel processor must
    // fill slot 1 as well.
    for (int channels : { 1, 2 })
    {
        auto processor = makePrepared (rate, 512, channels);
        const auto input = EngineTest::sine (channels, 4096, rate, TransferCurves::dbToGain (-6.0f));
        auto output = input;
        // 4096 samples in 512-sample calls make eight host blocks.
        EngineTest::processInBlocks (*processor, output, 512);

        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < input.getNumSamples(); ++i)
                ASSERT_EQ (output.getSample (c, i), input.getSample (c, i)) << channels << " channels, " << c << ", " << i;

        for (size_t c = 0; c < 2; ++c)
        {
            EXPECT_EQ (processor->gainReductionDb[c].load(), 0.0f);
            EXPECT_NEAR (processor->outputPeakDb[c].load(), -6.0f, 0.05f);
        }
    }
}

TEST (ProcessBlock, bypassCrossfadesLinearlyToTheDryInputOverTwentyMilliseconds)
{
    auto processor = makePrepared (rate, 2048);
    const auto gain = TransferCurves::dbToGain (6.0f);
    setParameter (*processor, ids::inGainDb, 6.0f);
    // One block with bypass off and +6 dB input gain fully engages the wet path before bypass is
    // switched on.
    auto warmUp = EngineTest::sine (2, 2048, rate, 0.1f);
    process (*processor, warmUp);

    setParameter (*processor, ids::bypassOn, 1.0f);
    const auto dry = EngineTest::sine (2, 2048, rate, 0.1f);
    auto output = dry;
    process (*processor, output);

    for (int c = 0; c < 2; ++c)
    {
        for (int i = 0; i < 2048; ++i)
        {
            const auto x = dry.getSample (c, i);
            // This is the wet share still left. It starts at 1 - 1/960 on the first sample and
            // reaches 0 at i = 959, after which it stays clamped at 0.
            const auto mix = std::max (0.0f, 1.0f - (float) (i + 1) / bypassSamples);
            // The wet signal here is just x * gain, because no other stage changes the signal at
            // these settings. The expected value is therefore dry + mix * (wet - dry).
            ASSERT_NEAR (output.getSample (c, i), x + mix * (x * gain - x), 1.0e-6f) << c << ", " << i;
        }

        // By sample 2047 the ramp has long finished, so the output must equal the dry input
        // exactly, not merely within tolerance.
        EXPECT_EQ (output.getSample (c, 2047), dry.getSample (c, 2047));
    }

    // Bypass off again: the wet signal fades back in over the same time.
    setParameter (*processor, ids::bypassOn, 0.0f);
    output = dry;
    process (*processor, output);
    // On the way back the wet share rises as (i + 1) / 960. At i = 479 it is 0.5, giving x * (1 +
    // 0.5 * (gain - 1)).
    EXPECT_NEAR (output.getSample (0, 479), dry.getSample (0, 479) * (1.0f + 0.5f * (gain - 1.0f)), 1.0e-6f);
    // Sample 1500 lies past the 960-sample ramp, so the output is fully wet and exactly x * gain.
    EXPECT_EQ (output.getSample (0, 1500), dry.getSample (0, 1500) * gain);
}

TEST (ProcessBlock, fullyBypassedLeavesTheBufferUntouchedAndMetersTheInput)
{
    // The parameters are set before prepareToPlay rather than after makePrepared, so bypass is
    // already fully on when the first block runs.
    QuarnAudioProcessor processor;
    setParameter (processor, ids::bypassOn, 1.0f);
    setParameter (processor, ids::inGainDb, 12.0f);
    setParameter (processor, ids::inputHpf, 300.0f);
    setParameter (processor, ids::clampLinkMode, 1.0f);
    processor.prepareToPlay (rate, 512);

    // These fields are set away from their resting values so the block can be seen putting them
    // back.
    processor.clampStage.clampEnvL = 0.5f;
    processor.safetyLimiter.safeEnvLinked = 0.5f;
    processor.gritStage.gritGain = 0.5f;
    processor.gainReductionDb[1] = -9.0f;

    const auto input = EngineTest::noise (2, 512, 0.3f);
    auto output = input;
    process (processor, output);

    EXPECT_EQ (EngineTest::maxAbsDifference (input, output, 0, 0), 0.0f);
    EXPECT_EQ (EngineTest::maxAbsDifference (input, output, 1, 1), 0.0f);

    for (size_t c = 0; c < 2; ++c)
    {
        // The meters report the input's peak, which equals the untouched output.
        EXPECT_FLOAT_EQ (processor.outputPeakDb[c].load(), juce::Decibels::gainToDecibels (input.getMagnitude ((int) c, 0, 512)));
        EXPECT_EQ (processor.gainReductionDb[c].load(), 0.0f);
    }

    // While bypassed, the clamp and safety envelopes rest at 1.0 and the grit gain at 1.0.
    EXPECT_EQ (processor.clampStage.clampEnvL, 1.0f);
    EXPECT_EQ (processor.safetyLimiter.safeEnvLinked, 1.0f);
    EXPECT_EQ (processor.gritStage.gritGain, 1.0f);
    // lastOutput keeps the block's final sample; the reload fade later starts from this value.
    EXPECT_EQ (processor.lastOutput[1], input.getSample (1, 511));
}

TEST (ProcessBlock, aBlockLongerThanTheRampsJumpsTheBypassMix)
{
    // The processor is prepared for 512 samples but given a single 40000-sample block, far longer
    // than the 960-sample bypass ramp.
    auto processor = makePrepared (rate, 512);
    setParameter (*processor, ids::inGainDb, 6.0f);
    const auto gain = TransferCurves::dbToGain (6.0f);
    const auto dry = EngineTest::sine (2, 40000, rate, 0.1f);

    setParameter (*processor, ids::bypassOn, 1.0f);
    auto output = dry;
    process (*processor, output);
    // Even sample 0 is already fully dry: the mix jumps straight to its target instead of ramping.
    EXPECT_EQ (EngineTest::maxAbsDifference (dry, output, 0, 0), 0.0f);

    setParameter (*processor, ids::bypassOn, 0.0f);
    output = dry;
    process (*processor, output);

    // The checked samples reach the start, both sides of 32768 and the last sample, so the whole
    // block is fully wet, not just its opening.
    for (int i : { 0, 1, 100, 32767, 32768, 39999 })
        EXPECT_EQ (output.getSample (1, i), dry.getSample (1, i) * gain) << i;
}

TEST (ProcessBlock, aStateReloadFadesFromTheLastOutputOverFifteenMilliseconds)
{
    auto processor = makePrepared (rate, 1024, 2);
    auto first = EngineTest::sine (2, 1000, rate, 0.3f, 440.0);
    process (*processor, first);
    // These are the last output samples of the previous block, the level the fade starts from.
    const float hold[2] { first.getSample (0, 999), first.getSample (1, 999) };

    // Setting the flag by hand makes the next block run the reload fade, and that block clears the
    // flag again.
    processor->stateReloaded = true;
    const auto input = EngineTest::noise (2, 1024, 0.2f);
    auto output = input;
    process (*processor, output);

    EXPECT_FALSE (processor->stateReloaded.load());

    for (int c = 0; c < 2; ++c)
    {
        // Even the first sample has moved 1/720 of the way from the held value toward the input.
        EXPECT_NEAR (output.getSample (c, 0), hold[c] + (input.getSample (c, 0) - hold[c]) / declickSamples, 1.0e-6f);

        for (int i = 0; i < 1024; ++i)
        {
            const auto fade = std::min (1.0f, (float) (i + 1) / declickSamples);
            ASSERT_NEAR (output.getSample (c, i), hold[c] + fade * (input.getSample (c, i) - hold[c]), 1.0e-5f) << c << ", " << i;
        }

        EXPECT_EQ (output.getSample (c, 800), input.getSample (c, 800));
    }
}

TEST (ProcessBlock, theHostBlockSizeDoesNotChangeTheAudio)
{
    const auto input = EngineTest::noise (2, 48000, 0.25f, 3);
    juce::AudioBuffer<float> reference;

    // Each block size gets a fresh processor, so no state carries over between runs. Sizes 1 and
    // 40000 test the extremes against the 512 the processor was prepared for.
    for (int blockSize : { 512, 1, 64, 40000 })
    {
        auto processor = makePrepared (rate, 512);
        setParameter (*processor, ids::inGainDb, 3.0f);
        setParameter (*processor, ids::outGainDb, -2.0f);
        setParameter (*processor, ids::inputHpf, 80.0f);
        setParameter (*processor, ids::inputLpf, 9000.0f);
        setParameter (*processor, ids::clampLinkMode, 1.0f);
        setParameter (*processor, ids::safeLimiterMode, 2.0f);
        // Preparing again after the settings means each run starts from the same prepared state
        // with these settings already in place.
        processor->prepareToPlay (rate, 512);

        auto output = input;
        EngineTest::processInBlocks (*processor, output, blockSize);
        ASSERT_TRUE (EngineTest::allFinite (output));

        // The first run, in 512-sample blocks, becomes the reference for all the others.
        if (reference.getNumSamples() == 0)
        {
            reference = output;
            EXPECT_GT (EngineTest::maxAbsDifference (input, output, 0, 0), 0.01f); // the settings do something
            continue;
        }

        // Exact equality means no part of the chain may depend on where the block boundaries fall.
        EXPECT_EQ (EngineTest::maxAbsDifference (reference, output, 0, 0), 0.0f) << blockSize;
        EXPECT_EQ (EngineTest::maxAbsDifference (reference, output, 1, 1), 0.0f) << blockSize;
    }
}

TEST (ProcessBlock, monoAndStereoWithEqualChannelsGiveEqualResultsAndMeters)
{
    auto mono = makePrepared (rate, 512, 1);
    auto stereo = makePrepared (rate, 512, 2);

    for (auto* p : { mono.get(), stereo.get() })
    {
        setParameter (*p, ids::inGainDb, 4.0f);
        setParameter (*p, ids::inputHpf, 150.0f);
    }

    auto monoAudio = EngineTest::noise (1, 4096, 0.3f);
    juce::AudioBuffer<float> stereoAudio (2, 4096);
    // Both stereo channels carry the same noise the mono processor receives.
    stereoAudio.copyFrom (0, 0, monoAudio, 0, 0, 4096);
    stereoAudio.copyFrom (1, 0, monoAudio, 0, 0, 4096);

    EngineTest::processInBlocks (*mono, monoAudio, 512);
    EngineTest::processInBlocks (*stereo, stereoAudio, 512);

    EXPECT_EQ (EngineTest::maxAbsDifference (monoAudio, stereoAudio, 0, 0), 0.0f);
    // This compares mono channel 0 against stereo channel 1, so the second stereo channel must
    // match too.
    EXPECT_EQ (EngineTest::maxAbsDifference (monoAudio, stereoAudio, 0, 1), 0.0f);

    for (size_t c = 0; c < 2; ++c)
    {
        // Both meter slots of the mono processor must equal stereo slot 0, and the stereo slots
        // must equal each other.
        EXPECT_EQ (mono->outputPeakDb[c].load(), stereo->outputPeakDb[0].load());
        EXPECT_EQ (mono->gainReductionDb[c].load(), stereo->gainReductionDb[0].load());
        EXPECT_EQ (stereo->outputPeakDb[c].load(), stereo->outputPeakDb[0].load());
    }
}

TEST (ProcessBlock, aSwitchedOnStageIsClearedOnlyOnceItIsQuietOrTheInputIsSilent)
{
    auto processor = makePrepared (rate, 64);
    auto& p = *processor;
    const auto warm = QuarnAudioProcessor::warmIndex;
    auto audio = EngineTest::sine (2, 64, rate, 0.3f);

    setParameter (p, ids::warm, 1.0f);
    process (p, audio);
    EXPECT_TRUE (p.stageWasOn[warm]);
    EXPECT_FALSE (p.stageResetPending[warm]); // its amount was still 0: cleared at once

    // Twenty more 64-sample blocks give the warm amount time to rise away from 0.
    for (int i = 0; i < 20; ++i)
        process (p, audio);

    setParameter (p, ids::warm, 0.0f);
    // Switching off and back on after one block leaves the amount still fading, so the reset
    // cannot run yet.
    process (p, audio);
    setParameter (p, ids::warm, 1.0f);
    process (p, audio);
    EXPECT_TRUE (p.stageResetPending[warm]); // still fading out: the reset stays owed

    juce::AudioBuffer<float> silence (2, 64);
    silence.clear();
    // A silent input block settles the owed reset even though the amount has not faded out.
    process (p, silence);
    EXPECT_FALSE (p.stageResetPending[warm]);
}

TEST (ProcessBlock, aLinkChangeCarriesTheEnvelopesOver)
{
    auto processor = makePrepared (rate, 512);
    auto& p = *processor;
    // A one-sample quiet block barely moves the envelopes, so the values written below can be
    // checked to within 1e-3.
    auto quiet = EngineTest::sine (2, 1, rate, 0.01f);

    setParameter (p, ids::clampLinkMode, 1.0f);
    // This block registers dual mono (1) as the current link mode before the envelopes are
    // written.
    process (p, quiet);
    p.clampStage.clampEnvL = 0.5f;
    p.clampStage.clampEnvR = 0.8f;
    p.safetyLimiter.safeEnvL = 0.9f;
    p.safetyLimiter.safeEnvR = 0.6f;

    setParameter (p, ids::clampLinkMode, 0.0f);
    process (p, quiet);
    // Linking takes the lower of the two channel values, the deeper reduction. For clamp, min(0.5,
    // 0.8) = 0.5; for safety, min(0.9, 0.6) = 0.6.
    EXPECT_NEAR (p.clampStage.clampEnvLinked, 0.5f, 1.0e-3f);
    EXPECT_NEAR (p.safetyLimiter.safeEnvLinked, 0.6f, 1.0e-3f);
    EXPECT_EQ (p.lastClampLinkMode, 0);

    p.clampStage.clampEnvLinked = 0.7f;
    p.safetyLimiter.safeEnvLinked = 0.4f;
    setParameter (p, ids::clampLinkMode, 1.0f);
    process (p, quiet);
    // Leaving linked mode copies the linked value into both channel envelopes.
    EXPECT_NEAR (p.clampStage.clampEnvL, 0.7f, 1.0e-3f);
    EXPECT_NEAR (p.clampStage.clampEnvR, 0.7f, 1.0e-3f);
    EXPECT_NEAR (p.safetyLimiter.safeEnvR, 0.4f, 1.0e-3f);
    EXPECT_EQ (p.dualMonoSmooth.getTargetValue(), 1.0f);
}

TEST (ProcessBlock, aLimiterModeChangeRetargetsTheSafetyRelease)
{
    auto processor = makePrepared (rate, 512);
    auto& p = *processor;
    auto audio = EngineTest::sine (2, 512, rate, 0.1f);

    // A coefficient of exp(-1/N) is a one-pole release of N samples: 480 samples for mode 2 and
    // 7200 for modes 1 and 0. Mode 0 also targets the limiter off.
    const std::tuple<int, float, float> cases[] {
        { 2, std::exp (-1.0f / 480.0f), 1.0f },
        { 0, std::exp (-1.0f / 7200.0f), 0.0f },
        { 1, std::exp (-1.0f / 7200.0f), 1.0f },
    };

    for (const auto& [mode, coefficient, on] : cases)
    {
        setParameter (p, ids::safeLimiterMode, (float) mode);
        process (p, audio);
        EXPECT_FLOAT_EQ (p.safeCoefSmooth.getTargetValue(), coefficient) << mode;
        EXPECT_EQ (p.safeOnSmooth.getTargetValue(), on) << mode;
        EXPECT_EQ (p.lastSafeLimiterMode, mode);
    }
}

TEST (ProcessBlock, silenceResetsTheEnvelopesAndMetersMinus100Db)
{
    auto processor = makePrepared (rate, 512);
    auto& p = *processor;
    p.clampStage.clampEnvLinked = 0.3f;
    p.safetyLimiter.safeEnvR = 0.3f;
    p.gritStage.gritLevelEnv = 0.7f;

    juce::AudioBuffer<float> silence (2, 512);
    silence.clear();
    process (p, silence);

    // Silence puts the clamp and safety envelopes back to unity and empties the grit level
    // envelope.
    EXPECT_EQ (p.clampStage.clampEnvLinked, 1.0f);
    EXPECT_EQ (p.safetyLimiter.safeEnvR, 1.0f);
    EXPECT_EQ (p.gritStage.gritLevelEnv, 0.0f);

    // The first silent block still reports the reduction its envelopes held; the next one none.
    process (p, silence);

    for (size_t c = 0; c < 2; ++c)
    {
        // -100 dB is the floor the meters report for silence.
        EXPECT_EQ (p.outputPeakDb[c].load(), -100.0f);
        EXPECT_EQ (p.gainReductionDb[c].load(), 0.0f);
    }
}

TEST (ProcessBlock, filterTypeOneTakesTheInputFiltersOutAndFadesTheirAmounts)
{
    auto processor = makePrepared (rate, 512);
    auto& p = *processor;
    setParameter (p, ids::inputHpf, 100.0f);
    auto audio = EngineTest::sine (2, 512, rate, 0.1f);
    process (p, audio);
    EXPECT_EQ (p.hpfOnSmooth.getTargetValue(), 1.0f);
    EXPECT_EQ (p.hpfCutoffSmooth.getTargetValue(), 100.0f);

    // The processor reads this field directly on the next block; no parameter carries it.
    p.inputFilterType = 1;
    process (p, audio);
    // The high-pass is faded out through its smoother, not cut off abruptly.
    EXPECT_EQ (p.hpfOnSmooth.getTargetValue(), 0.0f);

    // A switched-off filter keeps its last cutoff.
    setParameter (p, ids::inputHpf, 0.0f);
    process (p, audio);
    EXPECT_EQ (p.hpfCutoffSmooth.getTargetValue(), 100.0f);
}

TEST (ProcessBlock, anEmptyBlockOrAnUnpreparedProcessorChangesNothing)
{
    QuarnAudioProcessor unprepared;
    auto audio = EngineTest::sine (2, 64, rate, 0.5f);
    const auto copy = audio;
    process (unprepared, audio);
    // An unprepared processor leaves the buffer as it was, and its meter stays at -100 dB.
    EXPECT_EQ (EngineTest::maxAbsDifference (audio, copy, 0, 0), 0.0f);
    EXPECT_EQ (unprepared.outputPeakDb[0].load(), -100.0f);

    auto prepared = makePrepared (rate, 64);
    // A zero-sample buffer must leave the meter at -100 dB as well.
    juce::AudioBuffer<float> empty (2, 0);
    process (*prepared, empty);
    EXPECT_EQ (prepared->outputPeakDb[0].load(), -100.0f);
}

TEST (ProcessBlock, theTrafoRatesWanderSlowlyWithinFourPerMille)
{
    auto processor = makePrepared (rate, 512);
    auto& p = *processor;
    auto audio = EngineTest::sine (2, 512, rate, 0.1f);
    float largest = 0.0f;
    int targetChanges = 0;

    for (int block = 0; block < 400; ++block) // a little over 4 s
    {
        const auto target = p.wanderTarget;
        const auto before = p.wanderValue;
        process (p, audio);

        targetChanges += juce::exactlyEqual (target, p.wanderTarget) ? 0 : 1;
        EXPECT_LE (std::abs (p.wanderTarget), 0.004f);
        // wanderValue takes one one-pole step per block toward wanderTarget, using wanderCoef.
        EXPECT_FLOAT_EQ (p.wanderValue, (1.0f - p.wanderCoef) * p.wanderTarget + p.wanderCoef * before);
        // Both LFO rates scale with 1 + wanderValue, around base rates of 0.25 Hz for A and 0.15
        // Hz for B.
        EXPECT_FLOAT_EQ (p.trafoStage.trafoLfoA.getFrequency(), (1.0f + p.wanderValue) * 0.25f);
        EXPECT_FLOAT_EQ (p.trafoStage.trafoLfoB.getFrequency(), (1.0f + p.wanderValue) * 0.15f);
        largest = std::max (largest, std::abs (p.wanderValue));
    }

    EXPECT_GE (targetChanges, 6);   // a new target every 0.25 to 0.6 s
    EXPECT_LE (targetChanges, 17);
    EXPECT_GT (largest, 0.0f);
    EXPECT_LT (largest, 1.0e-4f); // one smoothing step per block: far slower than the 3 s half-life
}

TEST (ProcessBlock, aMonoPreparedInstanceSurvivesAStereoBuffer)
{
    auto processor = makePrepared (rate, 512, 1);
    setParameter (*processor, ids::inputHpf, 200.0f);
    auto audio = EngineTest::noise (2, 512, 0.5f);
    process (*processor, audio);
    // The only check is that all output stays finite.
    EXPECT_TRUE (EngineTest::allFinite (audio));
}
