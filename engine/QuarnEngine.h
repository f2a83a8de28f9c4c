#pragma once

#include "engine/EditorExchange.h"
#include "engine/FrameValues.h"
#include "engine/InputFilters.h"
#include "engine/LastConversion.h"
#include "engine/NonFiniteGuard.h"
#include "engine/Ramp.h"
#include "engine/SwitchParameters.h"
#include "engine/stages/ClampStage.h"
#include "engine/stages/ClaraStage.h"
#include "engine/stages/FxStage.h"
#include "engine/stages/GritStage.h"
#include "engine/stages/SafetyLimiter.h"
#include "engine/stages/TrafoStage.h"
#include "engine/stages/TubeStage.h"
#include "engine/stages/WarmStage.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <optional>

// The processing engine: reads the parameters through pointers taken once, smooths them into
// per-sample ramps, and runs the input gain and filters, the character stages, Grit, the clamp,
// FX, the output gain and the safety limiter, with the bypass crossfade and the declick fade
// around them. Publishes the meters and reads the editor's settings through its EditorExchange.
class QuarnEngine
{
public:
    explicit QuarnEngine (juce::AudioProcessorValueTreeState& parameters);

    // Re-derives every smoothed value from the current parameters without a ramp, so the first
    // block after it has no glides and no declick fade. Allocates; never on the audio thread.
    void prepare (double sampleRate, int maximumBlockSize, int numChannels);

    // Clears every running filter and envelope; the smoothing carries on.
    void reset();

    // Processes up to two channels in place; does nothing before the first prepare.
    void process (juce::AudioBuffer<float>& buffer) noexcept;

    // Makes the Trafo rate wander repeat from one prepare to the next, which it otherwise draws
    // from the clock; for measuring the engine against a reference.
    void seedWander (juce::int64 seed) noexcept { wanderSeed = seed; }

    // The live parameters were replaced: the next block fades in from the last output.
    void markStateReloaded() noexcept { stateReloaded = true; }

    // No block came for a while (see BlockGap), so nothing was heard since the last one: the
    // next block plays the present settings from its first sample, as after prepare, with no
    // glide and no declick fade from what was last heard. Audio thread, before process.
    void resumeAfterGap() noexcept { resumingAfterGap = true; }

    EditorExchange& exchange() noexcept { return editorExchange; }
    const EditorExchange& exchange() const noexcept { return editorExchange; }

private:
    using SmoothedLinear = juce::SmoothedValue<float>;
    using SmoothedCutoff = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Multiplicative>;

    // One row of the switch table: the parameter, its smoothing, its ramp and what the frame
    // remembers of it between blocks.
    struct SwitchControl
    {
        NonFiniteGuard::LastFinite value;
        SmoothedLinear smooth{0.0f};
        Ramp ramp;
        bool wasOn = false;
        bool resetPending = false; // owed since it was switched on
    };

    static std::atomic<float>* rawPointer (juce::AudioProcessorValueTreeState& parameters, const char* id);

    // Preparation and ramps
    void allocateRamps (int length);
    void fillRamps (int count);
    void settleSmoothing();

    // The block frame
    BlockValues readBlockValues();
    void startDeclickIfReloaded (int numChannels);
    void applyLinkChange (int linkMode);
    void retargetSafetyRelease (int limiterMode);
    void setBlockTargets (const BlockValues& block);
    void carryOutOwedResets (bool silent);
    void resetSwitchedStage (int index);
    void clearRungOutWarmTail (bool silent, int numSamples);
    void advanceWander (int numSamples, float releaseCoef);
    void resetEnvelopes();
    void processBypassedBlock (juce::AudioBuffer<float>& buffer, int numChannels);
    void runInputFiltersWhileBypassed (juce::AudioBuffer<float>& buffer, int startSample, int numSamples,
                                       int numChannels);
    void rememberLastOutput (const juce::AudioBuffer<float>& buffer, int numChannels);
    void publishMeters (const float* peaks, float totalGainLeft, float totalGainRight);

    // The chain, chunk by chunk
    // inputLevel: the block's largest input magnitude over both channels.
    void processChunks (juce::AudioBuffer<float>& buffer, int numChannels, const BlockValues& block, bool crossfade,
                        float inputLevel);
    ChunkValues computeChunkValues (int count, const BlockValues& block) const;
    InputFilterStage::Inputs inputFilterInputs (bool cutoffsMoving) const;
    template <int numChannels>
    void runChain (float* const* channels, int count, const BlockValues& block, const ChunkValues& chunk,
                   BlockMeters& meters);
    void finishChunk (juce::AudioBuffer<float>& buffer, int startSample, int count, int numChannels, bool crossfade,
                      BlockMeters& meters);

    EditorExchange editorExchange;

    // What the engine reads of each parameter: its last finite value, as a host may automate
    // with NaN or an infinity.
    NonFiniteGuard::LastFinite inGainDbValue, outGainDbValue, bypassOnValue, clampCeilDbValue, releaseMsValue,
        inputHpfValue, inputLpfValue, safeLimiterModeValue, clampLinkModeValue;

    std::array<SwitchControl, SwitchParameters::count> switches;

    // The stages own their filters and envelopes.
    InputFilterStage inputFilters;
    WarmStage warmStage;
    ClaraStage claraStage;
    TrafoStage trafoStage;
    TubeStage tubeStage;
    GritStage gritStage;
    ClampStage clampStage;
    FxStage fxStage;
    SafetyLimiter safetyLimiter;

    // The block's conversions of values that mostly stand still.
    LastConversion lastInGain, lastOutGain, lastCeilingGain, lastReleaseCoef;

    SmoothedLinear inGainSmooth{1.0f}, outGainSmooth{1.0f};
    SmoothedCutoff hpfCutoffSmooth{10.0f}, lpfCutoffSmooth{20000.0f};
    SmoothedLinear hpfOnSmooth{0.0f}, lpfOnSmooth{0.0f};
    SmoothedLinear ceilingGainSmooth{1.0f};
    SmoothedLinear releaseCoefSmooth{0.0f};
    SmoothedLinear safeOnSmooth{0.0f}, dualMonoSmooth{0.0f}, safeCoefSmooth{0.0f};
    SmoothedLinear bypassMixSmooth{1.0f}, declickFadeSmooth{1.0f};

    int rampLength = 0;
    Ramp rampInGain, rampOutGain, rampBypassMix, rampHpfCutoff, rampLpfCutoff, rampHpfOn, rampLpfOn, rampCeilingGain,
        rampClipCeiling, rampLimiterThreshold, rampReleaseCoef, rampDeclickFade, rampSafeOn, rampSafeCoef, rampDualMono;
    juce::AudioBuffer<float> dryBuffer;

    float currentSampleRate = 44100.0f;

    // A coefficient that stands still reaches the stage as one value instead of a ramp.
    bool safeCoefRamping = false, releaseCoefRamping = false;
    float safeCoefValue = 0.0f, releaseCoefValue = 0.0f;

    int lastSafeLimiterMode = -1;
    float safeCoefSampleRate = 0.0f;
    int lastClampLinkMode = -1;

    // Input silence counted in samples (up to the Warm ring-out time), and whether Warm's
    // filters were cleared in the present silence.
    int silentInputSamples = 0;
    bool warmTailCleared = false;

    juce::Random random;
    std::optional<juce::int64> wanderSeed;
    float wanderValue = 0.0f, wanderTarget = 0.0f, wanderCoef = 0.0f;
    int wanderSamplesLeft = 0;

    std::atomic<bool> stateReloaded{false};
    bool resumingAfterGap = false;
    float declickHold[2]{};
    float lastOutput[2]{};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuarnEngine)
};
