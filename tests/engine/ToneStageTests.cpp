/*
 * Checks each tone stage against a reference built from the framework's own filters, oscillators
 * and the TransferCurves shapers, sample by sample and within float rounding. Each test prepares a
 * stage, fills a StageTestChunk with noise and a mode, keeps a copy of the input, lets the stage
 * process the chunk in place, then replays the copy through the reference. Trafo additionally
 * needs beginChunk before process, and its tail bookkeeping across chunks is traced separately.
 * Further tests cover bypass at near-zero amount, stability from 8 to 192 kHz, cutoff clamping in
 * InputFilterStage, and bit-for-bit agreement of BiquadLanes and SineLfo with the framework.
 */
#include "StageTestSignals.h"

#include "engine/InputFilters.h"
#include "engine/TransferCurves.h"
#include "engine/stages/ClaraStage.h"
#include "engine/stages/FxStage.h"
#include "engine/stages/BiquadLanes.h"
#include "engine/stages/SineLfo.h"
#include "engine/stages/TrafoStage.h"
#include "engine/stages/TubeStage.h"
#include "engine/stages/WarmStage.h"

#include <gtest/gtest.h>

namespace
{
constexpr double rate = 48000.0;
constexpr int length = 4096;
// Stages and references pick the voice by comparing the mode against 0.5, so these are the two
// ends of that test.
constexpr float modern = 0.0f, vintage = 1.0f;
constexpr float sameVoice = 1.0e-6f; // float rounding of the same arithmetic

using DspCoefficients = juce::dsp::IIR::Coefficients<float>;

// Runs a reference filter chain over one channel of a copy of the input.
template <typename Voice>
std::vector<float> referenceVoice (const std::vector<float>& input, Voice&& voice)
{
    // The lambda carries filter state, so samples must be fed strictly in order, one call each.
    std::vector<float> out (input.size());
    for (size_t i = 0; i < input.size(); ++i)
        out[i] = voice (input[i]);
    return out;
}

void expectSameSamples (const std::vector<float>& actual, const std::vector<float>& expected, float tolerance)
{
    // The size check comes first so the loop below cannot index past the shorter vector; ASSERT
    // stops at the first differing sample and names it.
    ASSERT_EQ (actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        ASSERT_NEAR (actual[i], expected[i], tolerance) << "sample " << i;
}
} // namespace

TEST (ToneStages, warmAtFullAmountIsTheRumbleHighPassInModernAndTheShelfBellLowPassChainInVintage)
{
    for (auto mode : {modern, vintage})
    {
        WarmStage warm;
        warm.prepare ({(double)rate, 2, 0});
        StageTestChunk chunk (2, length, mode);
        chunk.fillNoise (0.5f);
        // Copied before processing because the stage overwrites chunk.channels in place.
        const auto input = chunk.channels;
        const auto amount = chunk.ramp (1.0f);
        warm.process (chunk.view(), amount.data());

        for (size_t c = 0; c < 2; ++c)
        {
            // Fresh filters for each channel, so each channel's reference starts from zero state;
            // only the ones the mode uses ever advance.
            juce::IIRFilter shelf, bell, lowPass, highPass;
            // The gains are linear factors: 10^0.3 is about 2.0, i.e. +6 dB at 130 Hz, and
            // 10^0.075 below is +1.5 dB on the 1 kHz bell.
            shelf.setCoefficients (juce::IIRCoefficients::makeLowShelf (rate, 130.0, 1.0, std::pow (10.0, 0.3)));
            bell.setCoefficients (juce::IIRCoefficients::makePeakFilter (rate, 1000.0, 0.3, std::pow (10.0, 0.075)));
            lowPass.setCoefficients (juce::IIRCoefficients::makeLowPass (rate, 8000.0, 0.707));
            highPass.setCoefficients (juce::IIRCoefficients::makeHighPass (rate, 45.0, 2.0));

            const auto expected =
                referenceVoice (input[c],
                                [&] (float x)
                                {
                                    // Vintage runs shelf, then bell, then the 8 kHz low-pass;
                                    // Modern is only the 45 Hz high-pass with Q 2.
                                    if (mode > 0.5f)
                                        return lowPass.processSingleSampleRaw (
                                            bell.processSingleSampleRaw (shelf.processSingleSampleRaw (x)));
                                    return highPass.processSingleSampleRaw (x);
                                });
            expectSameSamples (chunk.channels[c], expected, sameVoice);
        }
    }
}

TEST (ToneStages, claraAtFullAmountIsExactlyItsBellOfTheVoice)
{
    for (auto mode : {modern, vintage})
    {
        ClaraStage clara;
        clara.prepare ({(double)rate, 2, 0});
        StageTestChunk chunk (2, length, mode);
        chunk.fillNoise (0.5f);
        const auto input = chunk.channels;
        const auto amount = chunk.ramp (1.0f);
        clara.process (chunk.view(), amount.data());

        for (size_t c = 0; c < 2; ++c)
        {
            // Modern is +3 dB (10^0.15) at 3 kHz, Q 0.707; Vintage is +5 dB (10^0.25) at 2.4 kHz,
            // Q 0.9.
            juce::dsp::IIR::Filter<float> bell (
                mode < 0.5f ? DspCoefficients::makePeakFilter (rate, 3000.0f, 0.707f, std::pow (10.0f, 0.15f))
                            : DspCoefficients::makePeakFilter (rate, 2400.0f, 0.9f, std::pow (10.0f, 0.25f)));
            expectSameSamples (chunk.channels[c],
                               referenceVoice (input[c], [&] (float x) { return bell.processSample (x); }), sameVoice);
        }
    }
}

TEST (ToneStages, fxAtFullAmountIsTheModernBandOrTheNarrowerSaturatedVintageBand)
{
    for (auto mode : {modern, vintage})
    {
        FxStage fx;
        fx.prepare ({(double)rate, 2, 0});
        StageTestChunk chunk (2, length, mode);
        // Louder noise than the linear stages so the Vintage saturation below is actually reached.
        chunk.fillNoise (0.9f);
        const auto input = chunk.channels;
        const auto amount = chunk.ramp (1.0f);
        fx.process (chunk.view(), amount.data());

        for (size_t c = 0; c < 2; ++c)
        {
            juce::dsp::IIR::Filter<float> highPass (
                DspCoefficients::makeHighPass (rate, mode < 0.5f ? 350.0f : 500.0f, 0.707f));
            juce::dsp::IIR::Filter<float> lowPass (
                DspCoefficients::makeLowPass (rate, mode < 0.5f ? 3000.0f : 2200.0f, 0.707f));

            const auto expected =
                referenceVoice (input[c],
                                [&] (float x)
                                {
                                    const auto band = lowPass.processSample (highPass.processSample (x));
                                    if (mode < 0.5f)
                                        return band;
                                    // Vintage mixes 35% of the way from the band toward
                                    // rationalTanh(1.8·band)/1.8; for small bands that curve is
                                    // close to the band itself, so mainly the peaks bend.
                                    return band + (TransferCurves::rationalTanh (1.8f * band) / 1.8f - band) * 0.35f;
                                });
            expectSameSamples (chunk.channels[c], expected, sameVoice);
        }
    }
}

TEST (ToneStages, trafoAtFullAmountIsTheShelfIntoTheLfoModulatedSaturationOfTheVoice)
{
    for (auto mode : {modern, vintage})
    {
        TrafoStage trafo;
        trafo.prepare ({(double)rate, 2, length});
        StageTestChunk chunk (2, length, mode);
        chunk.fillNoise (0.9f);
        const auto input = chunk.channels;
        const auto amount = chunk.ramp (1.0f);
        // beginChunk must run before process; true means the stage is active for this chunk.
        ASSERT_TRUE (trafo.beginChunk (amount.data(), length, false));
        trafo.process (chunk.view(), amount.data());

        // Framework sine oscillators stand in for the stage's two LFOs at 0.25 and 0.15 Hz;
        // processSample (0.0f) returns the bare sine.
        juce::dsp::Oscillator<float> lfoA ([] (float x) { return std::sin (x); });
        juce::dsp::Oscillator<float> lfoB ([] (float x) { return std::sin (x); });
        for (auto [lfo, hz] : {std::pair{&lfoA, 0.25f}, std::pair{&lfoB, 0.15f}})
        {
            lfo->prepare ({rate, (juce::uint32)length, 1});
            lfo->setFrequency (hz);
        }

        // One shelf per channel, but the LFOs are shared between channels.
        juce::dsp::IIR::Filter<float> shelf[2];
        for (auto& filter : shelf)
            filter.coefficients = DspCoefficients::makeLowShelf (rate, 75.0f, 1.0f, std::pow (10.0f, 0.075f));

        for (size_t i = 0; i < (size_t)length; ++i)
        {
            // Both LFOs advance once per sample, outside the channel loop; stepping them per
            // channel would run them at twice their rate.
            const auto a = lfoA.processSample (0.0f);
            const auto b = lfoB.processSample (0.0f);

            for (size_t c = 0; c < 2; ++c)
            {
                const auto s = shelf[c].processSample (input[c][i]);
                float expected;

                if (mode < 0.5f)
                {
                    // Modern wobbles the level by ±2% with LFO A and mixes 40% toward tanh with a
                    // drive of 1.3 ± 0.1 from LFO B.
                    const auto f = s * (1.0f + 0.02f * a);
                    expected = f + (std::tanh ((1.3f + 0.1f * b) * f) - f) * 0.4f;
                }
                else
                {
                    const auto g = s * (1.0f + 0.04f * a);
                    // At b = 0 the drive is 1.3 · 1.35 · 1.55 ≈ 2.72; over b = ±1 it spans about
                    // 2.30 to 3.14, and the result mixes 75% toward the saturated value.
                    const auto v = (1.3f + 0.2f * b) * 1.35f * 1.55f;
                    expected = g + (TransferCurves::rationalTanh (g * v) / v - g) * 0.75f;
                }

                ASSERT_NEAR (chunk.channels[c][i], expected, sameVoice) << "sample " << i << " channel " << c;
            }
        }
    }
}

// Traces the tail counter: a chunk with amount on sets it, and zero-amount chunks then count it
// down.
TEST (ToneStages, trafoKeepsRunningForItsTailInWholeChunksAfterItsRampReachesZero)
{
    TrafoStage trafo;
    trafo.prepare ({(double)rate, 2, 512});
    const std::vector<float> on (512, 1.0f), off (512, 0.0f);

    ASSERT_TRUE (trafo.beginChunk (on.data(), 512, false));
    // 23 ms at 48 kHz is 0.023 · 48000 = 1104 samples.
    EXPECT_EQ (trafo.trafoTailSamples, 1104); // 23 ms at 48 kHz
    // With the smoother flag set the chunk is active without spending tail: the next chunk still
    // starts from 1104.
    EXPECT_TRUE (trafo.beginChunk (off.data(), 512, true)) << "a smoother with steps left keeps it active";
    EXPECT_TRUE (trafo.beginChunk (off.data(), 512, false));
    // Each zero-amount chunk takes a whole 512 off: 1104 − 512 = 592, then 592 − 512 = 80.
    EXPECT_EQ (trafo.trafoTailSamples, 592);
    EXPECT_TRUE (trafo.beginChunk (off.data(), 512, false));
    EXPECT_EQ (trafo.trafoTailSamples, 80);
    // With 80 samples left the next chunk already reports inactive, and it stays inactive after
    // that.
    EXPECT_FALSE (trafo.beginChunk (off.data(), 512, false));
    EXPECT_FALSE (trafo.beginChunk (off.data(), 512, false));
}

TEST (ToneStages, stagesAtZeroAmountLeaveTheSignalAndTheirFiltersUntouched)
{
    WarmStage warm;
    ClaraStage clara;
    FxStage fx;
    TubeStage tube;
    warm.prepare ({(double)rate, 2, 0});
    clara.prepare ({(double)rate, 2, 0});
    fx.prepare ({(double)rate, 2, 0});
    tube.prepare ({(double)rate, 2, 0});
    // Tube needs beginChunk before process, as in the other Tube tests.
    tube.beginChunk();

    StageTestChunk chunk (2, 256, vintage);
    chunk.fillNoise (0.9f);
    const auto input = chunk.channels;
    // 1.0e-4 is the level the chunk test below treats as Tube's bypass threshold (only amounts
    // above it are shaped).
    const auto tiny = chunk.ramp (1.0e-4f);
    warm.process (chunk.view(), tiny.data());
    clara.process (chunk.view(), tiny.data());
    fx.process (chunk.view(), tiny.data());
    tube.process (chunk.view(), tiny.data());
    // Exact equality: a bypassed stage must hand samples through unchanged, not merely close.
    EXPECT_EQ (chunk.channels, input);

    // A filter that had advanced would answer a unit impulse with its state's echo.
    EXPECT_EQ (warm.shelvesAndHighPasses.processSample (2, 0.0f), 0.0f);
    // A filter fed zero from zero state outputs exactly zero, so any nonzero value here is state
    // left over from the noise.
    EXPECT_EQ (clara.bells.processSample (1, 0.0f), 0.0f);
    EXPECT_EQ (fx.lowPasses.processSample (2, 0.0f), 0.0f);
}

TEST (ToneStages, tubeSaturatesOnlyInAndAboveItsLevelWindow)
{
    TubeStage tube;
    tube.prepare ({(double)rate, 2, 0});
    tube.beginChunk();
    // 10^0.015 is a +0.3 dB makeup gain applied to the saturated signal.
    const auto makeup = std::pow (10.0f, 0.015f);
    // Modern at full amount mixes 80% toward tanh(0.6x)/0.6 with makeup; Vintage is the
    // rationalTanh curve alone at drive 1.3485, with no dry part.
    const auto modernFull = [&] (float x) { return x + 0.8f * (std::tanh (0.6f * x) / 0.6f * makeup - x); };
    const auto vintageFull = [&] (float x) { return TransferCurves::rationalTanh (1.3485f * x) / 1.3485f * makeup; };

    struct Case
    {
        float levelDb;
        float mode;
        bool saturated;
    };

    // Modern window -18..-6 dB, Vintage window -21..-9 dB.
    const Case cases[]{{-30.0f, modern, false},  {-19.0f, modern, false}, {-19.0f, vintage, true},
                       {-22.0f, vintage, false}, {-12.0f, modern, true},  {0.0f, modern, true},
                       {0.0f, vintage, true},    {-6.0f, modern, true}};

    // −19 dB is under Modern's window but inside Vintage's, so only Vintage shapes it; −22 dB is
    // under both. Any change in the output counts as saturated.
    for (const auto& c : cases)
    {
        // Both signs, so the window is judged on magnitude.
        for (auto sign : {1.0f, -1.0f})
        {
            const auto x = sign * TransferCurves::dbToGain (c.levelDb);
            const auto y = tube.tubeShaper (x, 1.0f, c.mode, c.mode < 0.5f);
            EXPECT_EQ (std::abs (y - x) > 0.0f, c.saturated) << c.levelDb << " dB, mode " << c.mode;
        }
    }

    // These levels are above both windows (0.6 is about −4.4 dB), so the shaper must equal the
    // full curves.
    for (auto x : {1.0f, -1.0f, 0.6f})
    {
        EXPECT_NEAR (tube.tubeShaper (x, 1.0f, modern, true), modernFull (x), sameVoice);
        EXPECT_NEAR (tube.tubeShaper (x, 1.0f, vintage, false), vintageFull (x), sameVoice);
    }

    // Halfway across the Modern window (in linear level) the fade-in is at half.
    const auto lo = TransferCurves::dbToGain (-18.0f), hi = TransferCurves::dbToGain (-6.0f);
    // lo ≈ 0.126 and hi ≈ 0.501 give mid ≈ 0.314; there the 0.8 mix is halved to 0.4.
    const auto mid = 0.5f * (lo + hi);
    EXPECT_NEAR (tube.tubeShaper (mid, 1.0f, modern, true), mid + 0.4f * (std::tanh (0.6f * mid) / 0.6f * makeup - mid),
                 sameVoice);
}

TEST (ToneStages, tubeOverAChunkIsItsShaperSampleBySampleForEachVoicing)
{
    // Modern standing still, Vintage standing still, and a mode that steps from Modern to Vintage
    // without moving (sample by sample).
    for (const auto voicing : {0, 1, 2})
    {
        TubeStage tube;
        tube.prepare ({(double)rate, 2, 0});
        StageTestChunk chunk (2, length, voicing == 1 ? vintage : modern);
        // Noise up to 1.5 reaches past full scale, so samples fall below, inside and above the
        // level windows.
        chunk.fillNoise (1.5f);
        const auto input = chunk.channels;
        std::vector<float> amount ((size_t)length);

        for (size_t i = 0; i < amount.size(); ++i)
        {
            // The amount rises linearly to 1 over the first 1000 samples, e.g. 0.5 at sample 500;
            // sample 0 has amount 0.
            amount[i] = std::min (1.0f, (float)i / 1000.0f);
            if (voicing == 2)
                chunk.mode[i] = i < amount.size() / 2 ? modern : vintage;
        }

        auto view = chunk.view();
        tube.process (view, amount.data());

        for (size_t c = 0; c < 2; ++c)
            for (size_t i = 0; i < amount.size(); ++i)
            {
                const auto x = input[c][i];
                const auto expected =
                    amount[i] > 1.0e-4f ? tube.tubeShaper (x, amount[i], chunk.mode[i], view.isPureModern ((int)i)) : x;
                ASSERT_EQ (chunk.channels[c][i], expected) << "voicing " << voicing << ", channel " << c << ", " << i;
            }
    }
}

TEST (ToneStages, everyFixedDesignStaysStableAndFiniteFrom8To192Kilohertz)
{
    // At 8 kHz Nyquist is 4 kHz, below the 8 kHz low-pass of the Vintage Warm reference, so the
    // sweep reaches designs that ask for cutoffs past Nyquist.
    for (auto sampleRate : {8000.0, 11025.0, 16000.0, 22050.0, 44100.0, 48000.0, 96000.0, 192000.0})
    {
        WarmStage warm;
        ClaraStage clara;
        FxStage fx;
        TrafoStage trafo;
        warm.prepare ({(double)sampleRate, 2, 0});
        clara.prepare ({(double)sampleRate, 2, 0});
        fx.prepare ({(double)sampleRate, 2, 0});
        trafo.prepare ({(double)sampleRate, 2, 8192});

        for (auto mode : {modern, vintage})
        {
            StageTestChunk chunk (2, 8192, mode);
            chunk.fillNoise (1.0f);
            const auto amount = chunk.ramp (1.0f);
            auto view = chunk.view();
            // Stages run in series on the same view, each on the previous one's output; a bound of
            // 8 catches a filter whose output grows instead of settling.
            warm.process (view, amount.data());
            clara.process (view, amount.data());
            ASSERT_TRUE (trafo.beginChunk (amount.data(), view.count, false));
            trafo.process (view, amount.data());
            fx.process (view, amount.data());

            for (auto& channel : chunk.channels)
                for (auto sample : channel)
                    ASSERT_TRUE (std::isfinite (sample) && std::abs (sample) < 8.0f) << sampleRate << " Hz: " << sample;
        }
    }
}

TEST (InputFilterStage, cutoffsStayBelowNyquistAndAboveTenHertzWhereThatFits)
{
    // The ceiling is 0.49 × rate (0.49 · 8000 = 3920, 0.49 · 16 = 7.84). The 10 Hz floor yields to
    // it when it does not fit, so 0.5 Hz at 16 Hz rises to 7.84; at a 1 Hz rate both results are 1
    // Hz.
    const std::tuple<float, float, float, float> cases[]{
        // sample rate, requested cutoff, high-pass result, low-pass result
        {44100.0f, 20000.0f, 20000.0f, 20000.0f}, {8000.0f, 20000.0f, 3920.0f, 3920.0f}, {48000.0f, 2.0f, 10.0f, 10.0f},
        {16.0f, 1000.0f, 7.84f, 7.84f},           {16.0f, 0.5f, 7.84f, 7.84f},           {1.0f, 5.0f, 1.0f, 1.0f},
    };

    for (const auto& [rate, cutoff, hpf, lpf] : cases)
    {
        InputFilterStage filters;
        filters.prepare ({(double)rate, 2, 0});
        EXPECT_FLOAT_EQ (filters.clampHpfCutoff (cutoff), hpf) << rate << " Hz, " << cutoff;
        EXPECT_FLOAT_EQ (filters.clampLpfCutoff (cutoff), lpf) << rate << " Hz, " << cutoff;
    }
}

TEST (ToneStages, snappingLanesGiveTheOlderFrameworkFiltersSamplesBitForBitIntoSilence)
{
    const juce::IIRCoefficients designs[]{
        juce::IIRCoefficients::makeLowShelf (rate, 130.0, 1.0, std::pow (10.0, 0.3)),
        juce::IIRCoefficients::makePeakFilter (rate, 1000.0, 0.3, std::pow (10.0, 0.075)),
        juce::IIRCoefficients::makeHighPass (rate, 45.0, 2.0),
    };

    for (const auto& design : designs)
    {
        juce::IIRFilter framework;
        framework.setCoefficients (design);
        BiquadLanes lanes;
        lanes.setDesigns (design.coefficients, design.coefficients);
        // Each of the four lanes gets the same sample and must match the framework filter exactly,
        // in every lane.
        BiquadLanes::Block<Biquad::SnapOutputToZero> block (lanes);
        // Fixed seed, so the same noise every run; nextFloat() − 0.5 spans −0.5 to 0.5.
        juce::Random random (5);

        // Noise, then silence long enough for the tiny-output snap to matter.
        for (int i = 0; i < 2 * length; ++i)
        {
            const auto x = i < length ? random.nextFloat() - 0.5f : 0.0f;
            const auto expected = framework.processSingleSampleRaw (x);
            const auto out = BiquadLanes::scatter (block.step (BiquadLanes::gather (x, x, x, x)));

            for (int lane = 0; lane < 4; ++lane)
                ASSERT_EQ (out.value[lane], expected) << "sample " << i << ", lane " << lane;
        }
    }
}

TEST (ToneStages, sineLfoGivesTheFrameworkOscillatorsValuesBitForBitThroughRateGlides)
{
    juce::dsp::Oscillator<float> framework ([] (float x) { return std::sin (x); });
    framework.prepare ({rate, (juce::uint32)length, 1});
    framework.setFrequency (0.25f);
    SineLfo lfo;
    lfo.prepare (rate);
    lfo.setFrequency (0.25f);
    std::vector<float> values ((size_t)length);

    // Each frequency change, including the jump to 40 Hz, must glide the same way in both; a whole
    // block of values is filled first, then compared one framework sample at a time.
    for (const auto hz : {0.25f, 0.31f, 0.18f, 40.0f})
    {
        framework.setFrequency (hz);
        lfo.setFrequency (hz);
        lfo.fill (values.data(), length);

        for (size_t i = 0; i < values.size(); ++i)
            ASSERT_EQ (values[i], framework.processSample (0.0f)) << hz << " Hz, sample " << i;
    }
}
