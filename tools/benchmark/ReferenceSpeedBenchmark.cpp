/*
 * Times the engine against a reference chain in `ReferenceChain` and prints a Markdown table. Each
 * `Case` fixes a parameter set, a block size and a channel count. A `Rig` owns one parameter tree
 * that both processors read. `main` builds every rig before any timing starts, then runs rounds in
 * which each rig times both processors back to back. `spreadOf` turns each case's per-round
 * numbers into a median with its lowest and highest values.
 */
#include "ReferenceChain.h"

#include "engine/QuarnEngine.h"
#include "parameters/ParameterIds.h"
#include "plugin/QuarnAudioProcessor.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

// The engine's speed as a multiple of the chain written sample by sample in its plainest form,
// which it must match in sound: both process the same programme-like noise through
// the same parameters, in interleaved rounds, and the table gives medians with their spread.

namespace
{
namespace ids = ParameterIds;

struct Setting
{
    const char* id;
    float value;
};

// An empty settings list leaves the parameter tree at its defaults; that is how the "defaults"
// cases are built.
struct Case
{
    const char* name;
    std::vector<Setting> settings;
    int block, channels;
};

// Settings for the "All Lights On" cases, applied in this order by the `Rig` constructor.
const std::vector<Setting> allLightsOn{
    {ids::inGainDb, 15.23f}, {ids::clampCeilDb, -15.5f}, {ids::releaseMs, 9.92f}, {ids::mode, 1.0f}, {ids::warm, 1.0f},
    {ids::clara, 1.0f},      {ids::trafo, 1.0f},         {ids::tube, 1.0f},       {ids::grit, 1.0f}, {ids::fx, 1.0f}};

constexpr double rate = 48000.0;
constexpr double secondsPerRun = 4.0;
// Odd, so the median is a single middle value: index 5 of the 11 sorted values.
constexpr int rounds = 11;

// One case: its own parameter tree with the engine and the reference reading it.
struct Rig
{
    // `processor` is declared before `engine` and `reference`, so it is constructed first and its
    // parameter state exists when both are handed it.
    explicit Rig (const Case& c)
        : spec (c)
        , engine (processor.getParameterState())
        , reference (processor.getParameterState())
    {
        for (const auto& s : c.settings)
        {
            auto* parameter = processor.getParameterState().getParameter (s.id);
            // `convertTo0to1` maps the plain value into the normalised range that
            // `setValueNotifyingHost` expects.
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (s.value));
        }

        // A fixed seed makes repeated benchmark runs start the engine from the same state.
        engine.seedWander (1);
        engine.prepare (rate, c.block, c.channels);
        reference.prepare (rate, c.block, c.channels, 1);

        // One second of noise per channel, in [-0.5, 0.5). The fixed seed 7 gives every rig, and
        // both processors in it, the same input.
        source.setSize (c.channels, (int)rate);
        juce::Random random (7);
        for (int ch = 0; ch < c.channels; ++ch)
            for (int i = 0; i < source.getNumSamples(); ++i)
                source.setSample (ch, i, 0.5f * (2.0f * random.nextFloat() - 1.0f));
        audio.setSize (c.channels, c.block);
    }

    // Multiples of real time for secondsPerRun of audio.
    template <typename Processor>
    double run (Processor& p)
    {
        // For 512-sample blocks this is 4 * 48000 / 512 = 375 blocks; for 32-sample blocks it is
        // 6000.
        const auto blocks = (int)(secondsPerRun * rate / spec.block);
        const auto begin = std::chrono::steady_clock::now();

        for (int b = 0; b < blocks; ++b)
        {
            // Wraps before a block would run past the source. At 512, 93 blocks fit in 48000
            // samples and the last 384 samples are skipped; at 32, exactly 1500 blocks fit.
            if (position + spec.block > source.getNumSamples())
                position = 0;
            for (int ch = 0; ch < spec.channels; ++ch)
                audio.copyFrom (ch, 0, source, ch, position, spec.block);
            position += spec.block;
            p.process (audio);
        }

        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
        // Seconds of audio divided by seconds taken. For example, 4 s processed in 0.01 s gives
        // 400 times real time.
        return blocks * spec.block / rate / took.count();
    }

    Case spec;
    QuarnAudioProcessor processor{QuarnAudioProcessor::noPresetStore};
    QuarnEngine engine;
    ReferenceChain reference;
    juce::AudioBuffer<float> source, audio;
    int position = 0;
};

struct Spread
{
    double median, low, high;
};

// Takes the vector by value, so sorting leaves the caller's per-round order untouched.
Spread spreadOf (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    return {values[values.size() / 2], values.front(), values.back()};
}
} // namespace

// An argument picks the settings whose name starts with it (say "defaults"), for a profiler.
int main (int argc, char** argv)
{
    // With no argument `only` is empty; every name starts with the empty string, so all eight
    // cases run.
    const juce::String only (argc > 1 ? argv[1] : "");
    juce::ScopedJuceInitialiser_GUI juce;

    std::vector<Case> cases;
    // A null pointer stands for the defaults cases. The nesting orders the table as All Lights On
    // before defaults, 512 before 32, and stereo before mono.
    for (auto* settings : {&allLightsOn, static_cast<const std::vector<Setting>*> (nullptr)})
        for (int block : {512, 32})
            for (int channels : {2, 1})
                if (juce::String (settings != nullptr ? "All Lights On" : "defaults").startsWith (only))
                    cases.push_back ({settings != nullptr ? "All Lights On" : "defaults",
                                      settings != nullptr ? *settings : std::vector<Setting>{}, block, channels});

    // Every rig is built before timing starts, so set-up cost stays out of the measurements.
    // Holding rigs by pointer means none is moved when the vector grows.
    std::vector<std::unique_ptr<Rig>> rigs;
    for (const auto& c : cases)
        rigs.push_back (std::make_unique<Rig> (c));

    std::vector<std::vector<double>> engineSpeed (cases.size()), referenceSpeed (cases.size()), ratios (cases.size());

    for (int round = 0; round < rounds; ++round)
    {
        for (size_t i = 0; i < rigs.size(); ++i)
        {
            auto& rig = *rigs[i];
            // Alternating which goes first, so neither always meets a warm or a cold cache.
            const auto first = round % 2 == 0;
            const auto a = first ? rig.run (rig.engine) : rig.run (rig.reference);
            const auto b = first ? rig.run (rig.reference) : rig.run (rig.engine);
            const auto e = first ? a : b, r = first ? b : a;
            engineSpeed[i].push_back (e);
            referenceSpeed[i].push_back (r);
            // The ratio is taken within each round, so its median is not the ratio of the two
            // medians. For example, 400 against 100 in one round gives 4.
            ratios[i].push_back (e / r);
        }
    }

    std::printf ("48 kHz, %d interleaved rounds of %.0f s of audio each; medians (lowest..highest), x real time\n\n",
                 rounds, secondsPerRun);
    std::printf ("| setting | block | channels | engine | reference | engine / reference |\n");
    std::printf ("|---|---|---|---|---|---|\n");

    for (size_t i = 0; i < cases.size(); ++i)
    {
        // Speeds print with no decimals and ratios with two.
        const auto e = spreadOf (engineSpeed[i]), r = spreadOf (referenceSpeed[i]), q = spreadOf (ratios[i]);
        std::printf ("| %s | %d | %d | %.0f (%.0f..%.0f) | %.0f (%.0f..%.0f) | %.2f (%.2f..%.2f) |\n", cases[i].name,
                     cases[i].block, cases[i].channels, e.median, e.low, e.high, r.median, r.low, r.high, q.median,
                     q.low, q.high);
    }

    return 0;
}
