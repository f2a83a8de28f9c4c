/*
 * Runs a reference model of the effect chain over audio buffers, reading parameter values straight
 * from the tree's atomics. prepare must run before process: it sizes the ramp vectors and dry
 * buffer, snaps every smoother to the current parameter values, designs the filters and seeds the
 * random wander. Each process call takes a Block snapshot of the parameters, sets smoother
 * targets, handles mode changes and pending stage resets, then walks the buffer in chunks of at
 * most rampLength samples. Per chunk, fillRamps advances every smoother into per-sample vectors,
 * chunkValues derives chunk constants, processSample works each sample, and the bypass crossfade
 * and declick fade are mixed in afterwards. The meters (gainReductionDb, outputPeakDb) and
 * lastOutput carry state out of each call.
 */
#include "ReferenceChain.h"

#include "parameters/ParameterIds.h"
#include "parameters/ValueMappings.h"

#include "ReferenceCurves.h"

#include <cmath>

// Everything here is the plainest form of each step, in the order of the effect's definition;
// where two places compute one value in another order (the release coefficient), each keeps its own.

namespace
{
namespace ids = ParameterIds;
using namespace ReferenceCurves;

// Compares only the first and last entries, so it needs count of at least 2; a single-sample chunk
// never counts as moving.
bool moving (const std::vector<float>& ramp, int count, float tolerance)
{
    return count >= 2 && std::abs (ramp[(size_t)count - 1] - ramp[0]) > tolerance;
}

// At rest the smoother is not stepped and its current value fills the ramp; otherwise it takes one
// getNextValue per sample, so it advances by exactly count. The ramp must hold at least count
// entries, which prepare and the chunking in process ensure.
template <typename Smoothed>
void fill (Smoothed& smoothed, std::vector<float>& ramp, int count)
{
    if (!smoothed.isSmoothing())
    {
        juce::FloatVectorOperations::fill (ramp.data(), smoothed.getCurrentValue(), count);
        return;
    }
    for (int i = 0; i < count; ++i)
        ramp[(size_t)i] = smoothed.getNextValue();
}

// Unlike fill, this reports the starting value and whether a ramp is running. At rest it only
// skips count steps and leaves the ramp vector holding earlier values, so the flag tells whether
// the ramp is current.
void fillCoefficient (juce::SmoothedValue<float>& smoothed, std::vector<float>& ramp, int count, bool& ramping,
                      float& value)
{
    value = smoothed.getCurrentValue();
    ramping = smoothed.isSmoothing();

    if (ramping)
        for (int i = 0; i < count; ++i)
            ramp[(size_t)i] = smoothed.getNextValue();
    else
        smoothed.skip (count);
}

} // namespace

// The braces fill the values struct positionally, so this list must follow the field order of that
// struct.
ReferenceChain::ReferenceChain (juce::AudioProcessorValueTreeState& parameters)
{
    const auto find = [&parameters] (const char* id) { return parameters.getRawParameterValue (id); };
    values = {find (ids::inGainDb),  find (ids::outGainDb), find (ids::bypassOn),        find (ids::clampCeilDb),
              find (ids::releaseMs), find (ids::inputHpf),  find (ids::inputLpf),        find (ids::warm),
              find (ids::trafo),     find (ids::tube),      find (ids::clara),           find (ids::grit),
              find (ids::fx),        find (ids::mode),      find (ids::safeLimiterMode), find (ids::clampLinkMode)};
}

// n is the channel count; the same wanderSeed gives the same sequence of wander targets.
void ReferenceChain::prepare (double fs, int maxBlock, int n, juce::int64 wanderSeed)
{
    numPreparedChannels = n;
    // The floor of 1 keeps later divisions by the rate finite, as in the release and grit
    // coefficients.
    currentSampleRate = std::max ((float)fs, 1.0f);
    // About 1.035.
    tubeMakeupGain = std::pow (10.0f, 0.015f);

    // Ramp times are in seconds; 0.02 s at 48 kHz is 960 samples.
    for (auto* s : {&inGainSmooth, &outGainSmooth, &ceilingGainSmooth, &warmSmooth, &trafoSmooth, &tubeSmooth,
                    &claraSmooth, &gritSmooth, &fxSmooth, &releaseCoefSmooth, &dualMonoSmooth, &bypassMixSmooth})
        s->reset (fs, 0.02);
    hpfCutoffSmooth.reset (fs, 0.025);
    lpfCutoffSmooth.reset (fs, 0.025);
    hpfOnSmooth.reset (fs, 0.04);
    lpfOnSmooth.reset (fs, 0.03);
    modeSmooth.reset (fs, 0.03);
    safeOnSmooth.reset (fs, 0.023);
    safeCoefSmooth.reset (fs, 0.023);
    declickFadeSmooth.reset (fs, 0.015);

    // Setting current and target together means the first block starts with no ramp running.
    inGainSmooth.setCurrentAndTargetValue (dbToGain (values.inGainDb->load()));
    outGainSmooth.setCurrentAndTargetValue (dbToGain (values.outGainDb->load()));
    ceilingGainSmooth.setCurrentAndTargetValue (dbToGain (values.clampCeilDb->load()));

    const auto h = snapHpfValue (values.inputHpf->load());
    const auto l = snapLpfValue (values.inputLpf->load());
    // A snapped high-pass value of at least 10 turns it on; a low-pass value below 20001 turns it
    // on.
    const auto hpfOn = h >= 10.0f, lpfOn = l < 20001.0f;
    // lo is capped by nyq so the clamp range stays ordered at tiny rates: at fs = 10, nyq is 4.9
    // and lo is 4.9.
    const auto nyq = std::max (0.49f * currentSampleRate, 1.0f);
    const auto lo = std::min (10.0f, nyq);
    // A filter that is off keeps its cutoff parked at 10 Hz or 20000 Hz.
    hpfCutoffSmooth.setCurrentAndTargetValue (clampf (hpfOn ? h : 10.0f, lo, nyq));
    lpfCutoffSmooth.setCurrentAndTargetValue (clampf (lpfOn ? l : 20000.0f, lo, nyq));
    hpfOnSmooth.setCurrentAndTargetValue (hpfOn ? 1.0f : 0.0f);
    lpfOnSmooth.setCurrentAndTargetValue (lpfOn ? 1.0f : 0.0f);

    // With a 100 ms release at 48 kHz this is exp(-1/4800), about 0.99979; releases below 1 ms are
    // treated as 1 ms.
    releaseCoefSmooth.setCurrentAndTargetValue (
        std::exp (-1.0f / (std::max (values.releaseMs->load(), 1.0f) * 0.001f * currentSampleRate)));

    // Each on/off parameter is snapped to 0 or 1 at the 0.5 threshold.
    const std::pair<Linear*, std::atomic<float>*> switches[]{{&warmSmooth, values.warm}, {&trafoSmooth, values.trafo},
                                                             {&tubeSmooth, values.tube}, {&claraSmooth, values.clara},
                                                             {&gritSmooth, values.grit}, {&fxSmooth, values.fx},
                                                             {&modeSmooth, values.mode}};
    for (auto [smoothed, value] : switches)
        smoothed->setCurrentAndTargetValue (value->load() > 0.5f ? 1.0f : 0.0f);

    // Held at 1 so no fade runs until a state reload sets stateReloaded.
    declickFadeSmooth.setCurrentAndTargetValue (1.0f);

    resetEnvelopes();
    std::fill (std::begin (stageResetPending), std::end (stageResetPending), false);
    stateReloaded = false;
    std::fill (std::begin (declickHold), std::end (declickHold), 0.0f);
    std::fill (std::begin (lastOutput), std::end (lastOutput), 0.0f);

    random.setSeed (wanderSeed);
    wanderCoef = std::pow (0.5f, 1.0f / (3.0f * (float)fs));
    wanderValue = wanderTarget = 0.0f;
    // The first new wander target comes after 0.25 to 0.6 seconds of samples, 12000 to 28800 at 48
    // kHz.
    wanderSamplesLeft = juce::roundToInt ((0.25f + 0.35f * random.nextFloat()) * fs);

    // Ramp capacity is at least 32768 whatever maxBlock is; the dry buffer shares it so a
    // crossfade chunk always fits.
    const auto rampCapacity = std::max (maxBlock, 32768);
    dryBuffer.setSize (2, rampCapacity, false, false, true);
    rampLength = std::max (rampCapacity, 1);
    for (auto* ramp : {&rampInGain,      &rampOutGain, &rampBypassMix,   &rampHpfCutoff,   &rampLpfCutoff,
                       &rampHpfOn,       &rampLpfOn,   &rampCeilingGain, &rampClipCeiling, &rampLimiterThreshold,
                       &rampReleaseCoef, &rampWarm,    &rampClara,       &rampTrafo,       &rampTube,
                       &rampGrit,        &rampFx,      &rampMode,        &rampDeclickFade, &rampSafeOn,
                       &rampSafeCoef,    &rampDualMono})
        ramp->assign ((size_t)rampLength, 0.0f);

    // The warm filters use the older IIRCoefficients type; the others below use
    // dsp::IIR::Coefficients.
    const auto shelf = juce::IIRCoefficients::makeLowShelf (fs, 130.0, 1.0, std::pow (10.0, 0.3));
    const auto bell = juce::IIRCoefficients::makePeakFilter (fs, 1000.0, 0.3, std::pow (10.0, 0.075));
    const auto lowPass = juce::IIRCoefficients::makeLowPass (fs, 8000.0, 0.707);
    const auto highPass = juce::IIRCoefficients::makeHighPass (fs, 45.0, 2.0);

    using Coefficients = juce::dsp::IIR::Coefficients<float>;
    const auto trafoDesign = Coefficients::makeLowShelf (fs, 75.0f, 1.0f, (float)std::pow (10.0, 0.075));
    const auto fxHighA = Coefficients::makeHighPass (fs, 350.0f, 0.707f);
    const auto fxLowA = Coefficients::makeLowPass (fs, 3000.0f, 0.707f);
    const auto fxHighB = Coefficients::makeHighPass (fs, 500.0f, 0.707f);
    const auto fxLowB = Coefficients::makeLowPass (fs, 2200.0f, 0.707f);
    const auto bellA = Coefficients::makePeakFilter (fs, 3000.0f, 0.707f, (float)std::pow (10.0, 0.15));
    const auto bellB = Coefficients::makePeakFilter (fs, 2400.0f, 0.9f, (float)std::pow (10.0, 0.25));

    // A one-channel spec because each channel owns its own filter and oscillator instances.
    const juce::dsp::ProcessSpec oneChannel{fs, (juce::uint32)std::max (maxBlock, 1), 1};

    // Both channel slots are set up even for mono, so a later stereo buffer finds prepared
    // filters.
    for (int c = 0; c < 2; ++c)
    {
        warmShelf[c].setCoefficients (shelf);
        warmBell[c].setCoefficients (bell);
        warmLowPass[c].setCoefficients (lowPass);
        warmHighPass[c].setCoefficients (highPass);

        inputHighPass[c].prepare (oneChannel);
        inputLowPass[c].prepare (oneChannel);
        inputHighPass[c].setType (juce::dsp::StateVariableTPTFilterType::highpass);
        inputLowPass[c].setType (juce::dsp::StateVariableTPTFilterType::lowpass);
        // 1/√2, about 0.707.
        inputHighPass[c].setResonance ((float)(1.0 / std::sqrt (2.0)));
        inputLowPass[c].setResonance ((float)(1.0 / std::sqrt (2.0)));

        trafoShelf[c].coefficients = trafoDesign;
        fxHighPassA[c].coefficients = fxHighA;
        fxLowPassA[c].coefficients = fxLowA;
        fxHighPassB[c].coefficients = fxHighB;
        fxLowPassB[c].coefficients = fxLowB;
        claraBellA[c].coefficients = bellA;
        claraBellB[c].coefficients = bellB;

        // Clearing the filter state makes a new prepare start from silence rather than the
        // previous stream.
        for (auto* f : {&warmShelf[c], &warmBell[c], &warmLowPass[c], &warmHighPass[c]})
            f->reset();
        for (auto* f : {&trafoShelf[c], &fxHighPassA[c], &fxLowPassA[c], &fxHighPassB[c], &fxLowPassB[c],
                        &claraBellA[c], &claraBellB[c]})
            f->reset();
    }

    // setInputFilterCutoffs limits n to one or two channels.
    setInputFilterCutoffs (hpfCutoffSmooth.getCurrentValue(), lpfCutoffSmooth.getCurrentValue(), n);

    // LFO rates of 0.25 Hz and 0.15 Hz; process later scales both by the wander value.
    for (auto [lfo, rate] : {std::pair (&trafoLfoA, 0.25f), std::pair (&trafoLfoB, 0.15f)})
    {
        lfo->prepare (oneChannel);
        lfo->setFrequency (rate);
        lfo->initialise ([] (float x) { return std::sin (x); });
    }

    // This smoother is the wet amount: 0 when bypassed, 1 when processing.
    bypassMixSmooth.setCurrentAndTargetValue (values.bypassOn->load() > 0.5f ? 0.0f : 1.0f);

    const auto m = (int)values.safeLimiterMode->load();
    lastSafeLimiterMode = m;
    safeCoefSampleRate = (float)fs;
    // Mode 2 uses a 0.01 s time constant and every other mode 0.15 s; at 48 kHz mode 2 gives
    // exp(-1/480), about 0.99792.
    safeCoefSmooth.setCurrentAndTargetValue (std::exp (-1.0f / ((float)fs * (m == 2 ? 0.01f : 0.15f))));
    safeOnSmooth.setCurrentAndTargetValue (m != 0 ? 1.0f : 0.0f);

    const auto k = (int)values.clampLinkMode->load();
    lastClampLinkMode = k;
    dualMonoSmooth.setCurrentAndTargetValue (k != 0 ? 1.0f : 0.0f);

    trafoTailSamples = 0;
}

// Called from prepare, after fully bypassed blocks and after chunks where processSample reports no
// active input.
void ReferenceChain::resetEnvelopes()
{
    clampEnvLinked = clampEnvL = clampEnvR = 1.0f;
    safeEnvLinked = safeEnvL = safeEnvR = 1.0f;
    gritLevelEnv = 0.0f;
    gritGain = 1.0f;
}

// At 44.1 kHz the limit is 21609, so 25000 becomes 21609 and 5 becomes 10.
float ReferenceChain::clampCutoff (float fc) const
{
    const auto limit = std::max (0.49f * currentSampleRate, 1.0f);
    return clampf (fc, std::min (limit, 10.0f), limit);
}

void ReferenceChain::setInputFilterCutoffs (float hpf, float lpf, int channels)
{
    // Channel counts below 1 still set slot 0 and counts above 2 set only two slots.
    for (int c = 0; c < std::max (1, std::min (channels, 2)); ++c)
    {
        inputHighPass[c].setCutoffFrequency (clampCutoff (hpf));
        inputLowPass[c].setCutoffFrequency (clampCutoff (lpf));
    }
}

// Each parameter is loaded once per block so every target set in process agrees on one snapshot.
ReferenceChain::Block ReferenceChain::readBlock() const
{
    Block b{};
    b.inGain = dbToGain (values.inGainDb->load());
    b.outGain = dbToGain (values.outGainDb->load());
    b.ceilingGain = dbToGain (values.clampCeilDb->load());
    b.releaseCoef = std::exp (-1.0f / (0.001f * std::max (values.releaseMs->load(), 1.0f) * currentSampleRate));

    const auto h = snapHpfValue (values.inputHpf->load());
    const auto l = snapLpfValue (values.inputLpf->load());
    b.hpfEnabled = h >= 10.0f;
    b.lpfEnabled = l < 20001.0f;
    // A disabled filter keeps the smoother's existing target, so its cutoff does not move while
    // off.
    b.hpfCutoff = clampCutoff (b.hpfEnabled ? h : hpfCutoffSmooth.getTargetValue());
    b.lpfCutoff = clampCutoff (b.lpfEnabled ? l : lpfCutoffSmooth.getTargetValue());

    b.warm = values.warm->load() > 0.5f;
    b.clara = values.clara->load() > 0.5f;
    b.trafo = values.trafo->load() > 0.5f;
    b.tube = values.tube->load() > 0.5f;
    b.grit = values.grit->load() > 0.5f;
    b.fx = values.fx->load() > 0.5f;
    b.vintage = (int)values.mode->load() != 0;
    b.limiterMode = (int)values.safeLimiterMode->load();
    b.linkMode = (int)values.clampLinkMode->load();
    // Vintage mode forces a clip shape of at least 1; otherwise clipShapeOne decides.
    b.clipShape = std::max (b.vintage ? 1 : 0, clipShapeOne);
    // Any inputFilterType outside 0..1 is clamped to the nearer end.
    b.filterType = std::clamp (inputFilterType, 0, 1);
    b.bypass = values.bypassOn->load() > 0.5f;
    return b;
}

// Every smoother advances by count here, so each call consumes exactly one chunk's worth of ramp.
void ReferenceChain::fillRamps (int count)
{
    fill (inGainSmooth, rampInGain, count);
    fill (outGainSmooth, rampOutGain, count);
    fill (hpfCutoffSmooth, rampHpfCutoff, count);
    fill (lpfCutoffSmooth, rampLpfCutoff, count);
    fill (hpfOnSmooth, rampHpfOn, count);
    fill (lpfOnSmooth, rampLpfOn, count);
    fill (ceilingGainSmooth, rampCeilingGain, count);
    fillCoefficient (releaseCoefSmooth, rampReleaseCoef, count, releaseCoefRamping, releaseCoefValue);
    fill (warmSmooth, rampWarm, count);
    fill (claraSmooth, rampClara, count);
    fill (trafoSmooth, rampTrafo, count);
    fill (tubeSmooth, rampTube, count);
    fill (gritSmooth, rampGrit, count);
    fill (fxSmooth, rampFx, count);
    fill (modeSmooth, rampMode, count);
    fill (declickFadeSmooth, rampDeclickFade, count);
    fill (safeOnSmooth, rampSafeOn, count);
    fillCoefficient (safeCoefSmooth, rampSafeCoef, count, safeCoefRamping, safeCoefValue);
    fill (dualMonoSmooth, rampDualMono, count);
    fill (bypassMixSmooth, rampBypassMix, count);

    // The clip ceiling and limiter threshold track the ceiling ramp, scaled by their fixed
    // factors.
    for (size_t i = 0; i < (size_t)count; ++i)
    {
        rampClipCeiling[i] = rampCeilingGain[i] * clipCeilingFactor;
        rampLimiterThreshold[i] = rampCeilingGain[i] * limitThresholdFactor;
    }
}

// Reads the ramps fillRamps just wrote, so it must follow fillRamps for the same count.
ReferenceChain::Chunk ReferenceChain::chunkValues (int count) const
{
    Chunk k{};
    const auto fs = currentSampleRate;
    k.modeMoving = modeSmooth.isSmoothing() || moving (rampMode, count, 1.0e-6f);
    // Mean of the chunk's end points; a one-sample chunk uses its only value.
    k.modeAverage = count == 1 ? rampMode[0] : (rampMode[0] + rampMode[(size_t)count - 1]) / 2.0f;
    // Grit attack runs from 2 ms in mode 0 to 4 ms in mode 1 and release from 120 ms to 240 ms; at
    // 48 kHz in mode 0 the attack is exp(-1/96), about 0.9896.
    k.gritAttack = std::exp (-1.0f / ((2.0f + 2.0f * k.modeAverage) * 0.001f * fs));
    k.gritRelease = std::exp (-1.0f / ((120.0f + 120.0f * k.modeAverage) * 0.001f * fs));
    k.dualMonoMoving = moving (rampDualMono, count, 1.0e-6f);
    k.dualMonoFirst = rampDualMono[0];
    k.safetyActive = moving (rampSafeOn, count, 1.0e-6f) || rampSafeOn[0] > 1.0e-4f;
    k.hpfMoving = hpfCutoffSmooth.isSmoothing() || moving (rampHpfCutoff, count, 1.0e-5f);
    k.lpfMoving = lpfCutoffSmooth.isSmoothing() || moving (rampLpfCutoff, count, 1.0e-5f);

    // The second centre sits 3 dB lower, and half is about 1.995, so each band spans centre/1.995
    // to centre×1.995.
    const float centres[2]{dbToGain (-12.0f), dbToGain (-12.0f - 3.0f)};
    const auto half = std::pow (10.0f, 6.0f / 20.0f);
    // The second drive is 0.6 × 1.45 × 1.55, about 1.3485; the floor keeps drives positive.
    const float drives[2]{std::max (0.6f, 1.0e-6f), std::max (0.6f * 1.45f * 1.55f, 1.0e-6f)};

    for (int v = 0; v < 2; ++v)
    {
        k.tubeLo[v] = centres[v] / half;
        k.tubeHi[v] = centres[v] * half;
        // The floor keeps the inverse width finite if the band ever collapses.
        k.tubeScale[v] = 1.0f / std::max (k.tubeHi[v] - k.tubeLo[v], 1.0e-20f);
        k.tubeDrive[v] = drives[v];
    }
    return k;
}

// process casts its loop index to Stage, so its per-stage arrays must list stages in the order of
// the Stage values.
void ReferenceChain::resetStage (Stage stage, int channels)
{
    for (int c = 0; c < channels; ++c)
    {
        if (stage == warmStage)
            for (auto* f : {&warmShelf[c], &warmBell[c], &warmLowPass[c], &warmHighPass[c]})
                f->reset();
        if (stage == claraStage)
            for (auto* f : {&claraBellA[c], &claraBellB[c]})
                f->reset();
        if (stage == fxStage)
            for (auto* f : {&fxHighPassA[c], &fxLowPassA[c], &fxHighPassB[c], &fxLowPassB[c]})
                f->reset();
    }

    if (stage == gritStage)
    {
        gritLevelEnv = 0.0f;
        gritGain = 1.0f;
    }
}

//==============================================================================
void ReferenceChain::process (juce::AudioBuffer<float>& buffer)
{
    // Stops denormal slowdown in the filter and envelope tails for the length of the call.
    juce::ScopedNoDenormals noDenormals;
    const auto n = buffer.getNumSamples();
    // At most two channels are read and written; any further channels pass through untouched.
    const auto channels = std::min (buffer.getNumChannels(), 2);
    const auto fs = currentSampleRate;

    // An empty buffer returns before any smoother, meter or envelope changes.
    if (channels < 1 || n < 1)
        return;

    // After a state reload the output fades over 0.015 s from the last emitted sample to the new
    // output; mono holds the left value for both.
    if (stateReloaded)
    {
        stateReloaded = false;
        declickHold[0] = lastOutput[0];
        declickHold[1] = channels == 2 ? lastOutput[1] : lastOutput[0];
        declickFadeSmooth.setCurrentAndTargetValue (0.0f);
        declickFadeSmooth.setTargetValue (1.0f);
    }

    const auto block = readBlock();

    bypassMixSmooth.setTargetValue (block.bypass ? 0.0f : 1.0f);
    // A crossfade is needed whenever the mix is moving or sits below full wet.
    auto crossfade = bypassMixSmooth.isSmoothing() || bypassMixSmooth.getCurrentValue() < 0.9999f ||
                     bypassMixSmooth.getTargetValue() < 0.9999f;
    // If the block cannot fit the ramp or dry buffer, the mix jumps to its target instead of
    // fading.
    if (crossfade && (n > rampLength || n > dryBuffer.getNumSamples()))
    {
        bypassMixSmooth.setCurrentAndTargetValue (bypassMixSmooth.getTargetValue());
        crossfade = false;
    }
    // Fully bypassed only when the mix has settled at or below 1e-4.
    const auto fullyBypassed = !bypassMixSmooth.isSmoothing() && bypassMixSmooth.getCurrentValue() <= 1.0e-4f;

    safeOnSmooth.setTargetValue (block.limiterMode != 0 ? 1.0f : 0.0f);
    dualMonoSmooth.setTargetValue (block.linkMode != 0 ? 1.0f : 0.0f);

    // Going linked copies the linked envelopes into both sides; going unlinked starts the linked
    // envelope from the smaller of left and right.
    if (block.linkMode != lastClampLinkMode)
    {
        if (block.linkMode != 0)
        {
            clampEnvL = clampEnvR = clampEnvLinked;
            safeEnvL = safeEnvR = safeEnvLinked;
        }
        else
        {
            clampEnvLinked = std::min (clampEnvL, clampEnvR);
            safeEnvLinked = std::min (safeEnvL, safeEnvR);
        }
        lastClampLinkMode = block.linkMode;
    }

    // The limiter coefficient is recomputed on a mode change or a sample-rate change over 0.5 Hz,
    // and ramps there over 0.023 s.
    if (block.limiterMode != lastSafeLimiterMode || std::abs (fs - safeCoefSampleRate) > 0.5f)
    {
        safeCoefSmooth.setTargetValue (std::exp (-1.0f / ((block.limiterMode == 2 ? 0.01f : 0.15f) * fs)));
        lastSafeLimiterMode = block.limiterMode;
        safeCoefSampleRate = fs;
    }

    const bool switchOn[4]{block.warm, block.clara, block.grit, block.fx};
    // A stage that turns on is marked for a reset of its state.
    for (int s = 0; s < 4; ++s)
    {
        if (switchOn[s] && !stageWasOn[s])
            stageResetPending[s] = true;
        stageWasOn[s] = switchOn[s];
    }

    inGainSmooth.setTargetValue (block.inGain);
    outGainSmooth.setTargetValue (block.outGain);
    ceilingGainSmooth.setTargetValue (block.ceilingGain);
    if (block.hpfEnabled)
        hpfCutoffSmooth.setTargetValue (block.hpfCutoff);
    if (block.lpfEnabled)
        lpfCutoffSmooth.setTargetValue (block.lpfCutoff);
    hpfOnSmooth.setTargetValue (block.filterType == 0 && block.hpfEnabled ? 1.0f : 0.0f);
    lpfOnSmooth.setTargetValue (block.filterType == 0 && block.lpfEnabled ? 1.0f : 0.0f);
    warmSmooth.setTargetValue (block.warm ? 1.0f : 0.0f);
    claraSmooth.setTargetValue (block.clara ? 1.0f : 0.0f);
    trafoSmooth.setTargetValue (block.trafo ? 1.0f : 0.0f);
    tubeSmooth.setTargetValue (block.tube ? 1.0f : 0.0f);
    gritSmooth.setTargetValue (block.grit ? 1.0f : 0.0f);
    fxSmooth.setTargetValue (block.fx ? 1.0f : 0.0f);
    modeSmooth.setTargetValue (block.vintage ? 1.0f : 0.0f);

    const auto silent =
        std::max (buffer.getMagnitude (0, 0, n), buffer.getMagnitude (channels > 1 ? 1 : 0, 0, n)) <= 1.0e-6f;
    const Linear* stageSmooth[4]{&warmSmooth, &claraSmooth, &gritSmooth, &fxSmooth};
    for (int s = 0; s < 4; ++s)
    {
        // The reset waits until the stage's mix is at or below 0.001 or the input is silent.
        if (stageResetPending[s] && (stageSmooth[s]->getCurrentValue() <= 0.001f || silent))
        {
            resetStage ((Stage)s, channels);
            stageResetPending[s] = false;
        }
    }

    // The countdown is in samples; once it runs out, a new target in ±0.004 and a new countdown
    // are drawn.
    wanderSamplesLeft -= n;
    if (wanderSamplesLeft < 1)
    {
        const auto r = random.nextFloat();
        const auto r2 = random.nextFloat();
        wanderTarget = (2.0f * r - 1.0f) * 0.004f;
        wanderSamplesLeft = juce::roundToInt ((0.25f + 0.35f * r2) * fs);
    }
    // The wander eases toward its target once per call; a value of 0.004 sets the first LFO to
    // 0.251 Hz.
    wanderValue = (1.0f - wanderCoef) * wanderTarget + wanderCoef * wanderValue;
    trafoLfoA.setFrequency ((1.0f + wanderValue) * 0.25f);
    trafoLfoB.setFrequency ((1.0f + wanderValue) * 0.15f);
    releaseCoefSmooth.setTargetValue (block.releaseCoef);

    // Mono reads channel 0 in place of a right channel.
    const auto right = channels > 1 ? 1 : 0;

    // When fully bypassed the buffer is left as it came in, but smoothers still advance and the
    // input filters still run on the gained input, results discarded, so their state is current
    // when processing resumes.
    if (fullyBypassed)
    {
        for (int start = 0; start < n;)
        {
            const auto count = std::min (rampLength, n - start);
            fillRamps (count);

            if (inputFilterType < 1)
            {
                // Cutoffs are set per sample only while a ramp moves; otherwise once per chunk.
                const auto cutoffsMove = std::abs (rampHpfCutoff[(size_t)count - 1] - rampHpfCutoff[0]) > 1.0e-5f ||
                                         std::abs (rampLpfCutoff[(size_t)count - 1] - rampLpfCutoff[0]) > 1.0e-5f;
                if (!cutoffsMove)
                    setInputFilterCutoffs (rampHpfCutoff[0], rampLpfCutoff[0], channels);

                for (int i = 0; i < count; ++i)
                {
                    if (cutoffsMove)
                        setInputFilterCutoffs (rampHpfCutoff[(size_t)i], rampLpfCutoff[(size_t)i], channels);
                    for (int c = 0; c < channels; ++c)
                        inputLowPass[c].processSample (0,
                                                       inputHighPass[c].processSample (
                                                           0, buffer.getSample (c, start + i) * rampInGain[(size_t)i]));
                }
            }
            start += count;
        }

        // The meters show no reduction and the peak of the untouched buffer, floored at -100 dB.
        gainReductionDb[0] = gainReductionDb[1] = 0.0f;
        resetEnvelopes();
        lastOutput[0] = buffer.getSample (0, n - 1);
        lastOutput[1] = buffer.getSample (right, n - 1);
        outputPeakDb[0] = juce::Decibels::gainToDecibels (buffer.getMagnitude (0, 0, n), -100.0f);
        outputPeakDb[1] = juce::Decibels::gainToDecibels (buffer.getMagnitude (right, 0, n), -100.0f);
        return;
    }

    // Gains collects peaks and gain values across all chunks of the block.
    Gains gains;

    for (int start = 0; start < n;)
    {
        const auto count = std::min (rampLength, n - start);

        // The dry copy is taken before processing overwrites the chunk; it is indexed from 0
        // within the chunk.
        if (crossfade)
            for (int c = 0; c < channels; ++c)
                dryBuffer.copyFrom (c, 0, buffer, c, start, count);

        fillRamps (count);
        auto chunk = chunkValues (count);

        // The trafo stage stays active while on or ramping and for a 0.023 s tail after, 1104
        // samples at 48 kHz.
        if (rampTrafo[0] > 1.0e-4f || rampTrafo[(size_t)count - 1] > 1.0e-4f || trafoSmooth.isSmoothing())
        {
            chunk.trafoActive = true;
            trafoTailSamples = std::max (1, juce::roundToInt (0.023f * fs));
        }
        else if (trafoTailSamples > 0)
        {
            trafoTailSamples = std::max (0, trafoTailSamples - count);
            chunk.trafoActive = trafoTailSamples > 0;
        }

        // With steady cutoffs the filters are set once per chunk, except in filter type 1.
        if (block.filterType != 1 && !chunk.hpfMoving && !chunk.lpfMoving)
            setInputFilterCutoffs (rampHpfCutoff[0], rampLpfCutoff[0], channels);

        for (int i = 0; i < count; ++i)
        {
            // Both slots are filled even for mono, but only the processed channels are written
            // back.
            float x[2]{buffer.getSample (0, start + i), buffer.getSample (right, start + i)};
            processSample (x, channels, i, block, chunk, gains);
            for (int c = 0; c < channels; ++c)
                buffer.setSample (c, start + i, x[c]);
        }

        if (!gains.inputActive)
            resetEnvelopes();

        // A declick runs while the fade ramp moves or has not reached 0.9999.
        const auto declick =
            (count >= 2 && std::abs (rampDeclickFade[(size_t)count - 1] - rampDeclickFade[0]) > 1.0e-6f) ||
            rampDeclickFade[0] < 0.9999f;

        for (int c = 0; c < channels; ++c)
        {
            for (int i = 0; i < count; ++i)
            {
                auto out = buffer.getSample (c, start + i);
                if (crossfade)
                {
                    const auto dry = dryBuffer.getSample (c, i);
                    // Blends dry into wet by the mix: dry 0.2, wet 0.6 and mix 0.25 give 0.3.
                    out = dry + rampBypassMix[(size_t)i] * (out - dry);
                }
                if (declick)
                    out = declickHold[c] + rampDeclickFade[(size_t)i] * (out - declickHold[c]);
                buffer.setSample (c, start + i, out);
                // The peak is taken after both blends so the meter reports what leaves the chain.
                gains.peak[c] = std::max (gains.peak[c], std::abs (out));
            }
        }

        // Mono copies the left gains so both meters read the same.
        if (channels == 1)
        {
            gains.safety[1] = gains.safety[0];
            gains.grit[1] = gains.grit[0];
            gains.clamp[1] = gains.clamp[0];
        }

        start += count;
    }

    for (int c = 0; c < 2; ++c)
    {
        // Each gain and their product are clamped to [1e-6, 1]; 0.5 × 0.5 × 1 gives 0.25, about
        // -12.04 dB, and the floor is -120 dB.
        const auto total = clampf (clampf (gains.safety[c], 1.0e-6f, 1.0f) * clampf (gains.grit[c], 1.0e-6f, 1.0f) *
                                       clampf (gains.clamp[c], 1.0e-6f, 1.0f),
                                   1.0e-6f, 1.0f);
        gainReductionDb[c] = std::max (20.0f * std::log10 (total), -120.0f);
    }

    // These samples become the declick hold values on the next state reload.
    lastOutput[0] = buffer.getSample (0, n - 1);
    lastOutput[1] = buffer.getSample (right, n - 1);
    outputPeakDb[0] = juce::Decibels::gainToDecibels (gains.peak[0], -100.0f);
    outputPeakDb[1] = juce::Decibels::gainToDecibels (channels == 1 ? gains.peak[0] : gains.peak[1], -100.0f);
}
