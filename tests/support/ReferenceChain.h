/*
 * Declares the reference chain's state and the records passed into each sample. The ramp vectors
 * hold one value per sample, and processSample in the stages file reads them by the sample's
 * index. The chain also keeps two-element filter, oscillator and envelope state, indexed by
 * channel, which is why at most two channels are handled. Each call gets a Block, for the settings
 * read once per block, and a Chunk, which tells which blends move. Grit, clamp and safety lower
 * the per-channel entries of a Gains record as the samples pass.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <vector>

// The whole chain written sample by sample in its plainest form, with the framework's own
// smoothers, filters and oscillators and the standard maths library, and nothing of the engine's:
// the yardstick that every faster form of the engine is measured against, in sound and in speed.
// It reads the same parameter tree as the engine, once per block.
class ReferenceChain
{
public:
    explicit ReferenceChain (juce::AudioProcessorValueTreeState& parameters);

    // wanderSeed: the seed of the Trafo rate wander, which the engine draws from the clock.
    void prepare (double sampleRate, int maximumBlockSize, int numChannels, juce::int64 wanderSeed);
    void process (juce::AudioBuffer<float>& buffer);
    void markStateReloaded() { stateReloaded = true; }

    // The editor's two settings.
    int clipShapeOne = 0;
    int inputFilterType = 0;

    // What the block published for the meters.
    float outputPeakDb[2]{-100.0f, -100.0f};
    float gainReductionDb[2]{0.0f, 0.0f};

private:
    using Linear = juce::SmoothedValue<float>;
    using Geometric = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Multiplicative>;
    using Ramp = std::vector<float>;
    using DspFilter = juce::dsp::IIR::Filter<float>;
    using Tpt = juce::dsp::StateVariableTPTFilter<float>;

    // Indexes stageWasOn and stageResetPending, whose four entries match the four enumerators.
    enum Stage
    {
        warmStage,
        claraStage,
        gritStage,
        fxStage
    };

    // Of these the shown stages read filterType, where 1 skips the input filters, and clipShape,
    // which clamp limits to 0..2.
    struct Block
    {
        float inGain, outGain, ceilingGain, releaseCoef, hpfCutoff, lpfCutoff;
        bool hpfEnabled, lpfEnabled, warm, clara, trafo, tube, grit, fx, vintage, bypass;
        int limiterMode, linkMode, clipShape, filterType;
    };

    // modeMoving keeps the Vintage paths running even at mode zero, dualMonoMoving switches
    // limitPair to the per-sample Dual Mono ramp, and trafoActive gates both the trafo stage and
    // the ticking of its LFOs.
    struct Chunk
    {
        bool modeMoving, dualMonoMoving, safetyActive, trafoActive, hpfMoving, lpfMoving;
        float modeAverage, gritAttack, gritRelease, dualMonoFirst;
        float tubeLo[2], tubeHi[2], tubeScale[2], tubeDrive[2]; // Modern, Vintage
    };

    // Running per-channel minimums of gain, starting at 1 (no reduction), so each records the
    // deepest reduction seen; inputActive latches true on the first raw sample above 1e-6 in
    // magnitude.
    struct Gains
    {
        float safety[2]{1.0f, 1.0f}, grit[2]{1.0f, 1.0f}, clamp[2]{1.0f, 1.0f};
        float peak[2]{0.0f, 0.0f};
        bool inputActive = false;
    };

    Block readBlock() const;
    void fillRamps (int count);
    Chunk chunkValues (int count) const;
    void setInputFilterCutoffs (float hpf, float lpf, int channels);
    float clampCutoff (float fc) const;
    void resetStage (Stage stage, int channels);
    void resetEnvelopes();

    void processSample (float* x, int channels, int i, const Block& block, const Chunk& chunk, Gains& gains);
    float inputFilters (int c, float x, int i);
    float warm (int c, float x, float w, float m);
    float clara (int c, float x, float amount, float m, bool pureModern);
    float trafo (int c, float x, float t, float m, bool pureModern, float a, float b);
    float tube (float x, float u, float m, bool pureModern, const Chunk& chunk) const;
    void grit (float* x, int channels, int i, const Chunk& chunk, Gains& gains);
    float computeGritGain (float level, float ceiling, float m, float attack, float release);
    void clamp (float* x, int channels, int i, const Block& block, const Chunk& chunk, Gains& gains);
    // References, so that limitPair updates the caller's own envelope members (clamp's or
    // safety's) in place.
    struct Envelopes
    {
        float &linked, &left, &right;
    };
    template <typename Limit>
    void limitPair (const float* x, const Chunk& chunk, int i, Envelopes envelopes, float threshold, float release,
                    Limit&& limit, float* out, float* envelope);
    float fx (int c, float x, float f, float m, bool pureModern);
    void safety (float* x, int channels, int i, const Chunk& chunk, Gains& gains);

    // The raw value of every parameter, looked up once, as the processor keeps them.
    struct Values
    {
        std::atomic<float>*inGainDb, *outGainDb, *bypassOn, *clampCeilDb, *releaseMs, *inputHpf, *inputLpf, *warm,
            *trafo, *tube, *clara, *grit, *fx, *mode, *safeLimiterMode, *clampLinkMode;
    };
    Values values;

    Linear inGainSmooth, outGainSmooth, ceilingGainSmooth, warmSmooth, trafoSmooth, tubeSmooth, claraSmooth, gritSmooth,
        fxSmooth, releaseCoefSmooth, dualMonoSmooth, bypassMixSmooth, hpfOnSmooth, lpfOnSmooth, modeSmooth,
        safeOnSmooth, safeCoefSmooth, declickFadeSmooth;
    Geometric hpfCutoffSmooth, lpfCutoffSmooth;

    int rampLength = 0;
    // Each holds one value per sample of the current stretch, read with the index i that
    // processSample gets, so each must be at least that long.
    Ramp rampInGain, rampOutGain, rampBypassMix, rampHpfCutoff, rampLpfCutoff, rampHpfOn, rampLpfOn, rampCeilingGain,
        rampClipCeiling, rampLimiterThreshold, rampReleaseCoef, rampWarm, rampClara, rampTrafo, rampTube, rampGrit,
        rampFx, rampMode, rampDeclickFade, rampSafeOn, rampSafeCoef, rampDualMono;
    // When false, clamp and safety use the fixed releaseCoefValue or safeCoefValue instead of
    // reading the ramp.
    bool releaseCoefRamping = false, safeCoefRamping = false;
    float releaseCoefValue = 0.0f, safeCoefValue = 0.0f;
    juce::AudioBuffer<float> dryBuffer;

    // Two of each, indexed by channel c; every stage runs its filters on each call so their state
    // follows the signal.
    juce::IIRFilter warmShelf[2], warmBell[2], warmLowPass[2], warmHighPass[2];
    DspFilter trafoShelf[2], fxHighPassA[2], fxLowPassA[2], fxHighPassB[2], fxLowPassB[2], claraBellA[2], claraBellB[2];
    Tpt inputHighPass[2], inputLowPass[2];
    // Ticked with input 0 once per sample, shared by both channels, and only while the chunk's
    // trafo is active; otherwise their phase holds.
    juce::dsp::Oscillator<float> trafoLfoA, trafoLfoB;

    float currentSampleRate = 44100.0f;
    int numPreparedChannels = 2;
    float tubeMakeupGain = 1.0f;

    // Gains applied by the clamp and safety limiters; 1 means no reduction, and followPeak lowers
    // them at once and lets them recover by the release weight.
    float clampEnvLinked = 1.0f, clampEnvL = 1.0f, clampEnvR = 1.0f;
    float safeEnvLinked = 1.0f, safeEnvL = 1.0f, safeEnvR = 1.0f;
    // State of computeGritGain, one pair for all channels because grit derives a single level from
    // both.
    float gritLevelEnv = 0.0f, gritGain = 1.0f;

    bool stageWasOn[4]{}, stageResetPending[4]{};
    int lastClampLinkMode = -1, lastSafeLimiterMode = -1;
    float safeCoefSampleRate = 0.0f;
    int trafoTailSamples = 0;

    juce::Random random;
    float wanderValue = 0.0f, wanderTarget = 0.0f, wanderCoef = 0.0f;
    int wanderSamplesLeft = 0;

    bool stateReloaded = false;
    float declickHold[2]{}, lastOutput[2]{};
};
