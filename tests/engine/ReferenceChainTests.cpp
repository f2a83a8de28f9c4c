/*
 * Runs QuarnEngine and ReferenceChain side by side on the same signal for every row of settings,
 * at three rates, three block sizes and one or two channels, and records the worst sample
 * difference in dB. rows() builds the table, testSignal builds the input, and compare applies
 * timed events at block starts to both chains and measures the gap. Both chains read one
 * processor's parameter tree, so a setParameter call reaches both at once. A second test compares
 * BiquadLanes against JUCE's IIR filter for exact equality, sample by sample.
 */
#include "ReferenceChain.h"
#include "TestSupport.h"

#include "engine/QuarnEngine.h"
#include "engine/stages/BiquadLanes.h"
#include "parameters/ParameterIds.h"

#include <gtest/gtest.h>

// The engine against the chain written sample by sample in its plainest form: every
// stage alone in both voices, everything on, and automation, at several rates, host block sizes
// and bus widths. Any shortcut the engine takes for speed must stay below -96 dBFS of it.

namespace
{
namespace ids = ParameterIds;

// Any difference at or above this level fails the row.
constexpr float lineDb = -96.0f;
// The same seed goes to engine.seedWander and reference.prepare so that both chains draw the same
// random wander.
constexpr juce::int64 wanderSeed = 1234;

struct Setting
{
    // The value is in plain units and is passed to TestSupport::setParameter.
    const char* id;
    float value;
};

// A parameter change that reaches the host at a time in seconds; a null id marks a restored
// state (the declick fade).
struct Event
{
    double seconds;
    std::vector<Setting> settings;
    // -1 leaves the editor setting unchanged. A value of 0 or more is written to both the engine's
    // exchange and the reference, as the 0.21, 0.23, 0.25 and 0.31 sweep events do.
    int clipShapeOne = -1, inputFilterType = -1;
    // When true, markStateReloaded is called on both chains so that both start the declick fade
    // together.
    bool stateReloaded = false;
};

struct Row
{
    // The name labels the failure message and is the key under which the row's worst result is
    // printed.
    std::string name;
    // These are applied before either chain is built or prepared, so they act as the starting
    // state.
    std::vector<Setting> settings;
    std::vector<Event> events;
};

// Every stage is on in Vintage mode, with high input gain, a low ceiling and a fast release, so
// the limiter works hard.
const std::vector<Setting> allLightsOn{
    {ids::inGainDb, 15.23f}, {ids::clampCeilDb, -15.5f}, {ids::releaseMs, 9.92f}, {ids::mode, 1.0f}, {ids::warm, 1.0f},
    {ids::clara, 1.0f},      {ids::trafo, 1.0f},         {ids::tube, 1.0f},       {ids::grit, 1.0f}, {ids::fx, 1.0f}};

// The list is taken by value and the extra entries are appended. They are applied after the base
// entries, so they win for any id the two share.
std::vector<Setting> with (std::vector<Setting> settings, std::initializer_list<Setting> more)
{
    settings.insert (settings.end(), more);
    return settings;
}

// Sixteen host events across the signal: stages in and out, both voices, gains, ceiling, release,
// link, filters, limiter, bypass, a restored state and the editor's two settings.
const std::vector<Event> automationSweep{
    {0.02, {{ids::warm, 1.0f}}},
    {0.04, {{ids::mode, 1.0f}, {ids::clara, 1.0f}}},
    {0.06, {{ids::inGainDb, 12.0f}, {ids::trafo, 1.0f}}},
    {0.08, {{ids::clampCeilDb, -9.0f}, {ids::releaseMs, 300.0f}}},
    {0.10, {{ids::clampLinkMode, 1.0f}, {ids::tube, 1.0f}}},
    {0.12, {{ids::inputHpf, 120.0f}, {ids::inputLpf, 6000.0f}}},
    {0.14, {{ids::grit, 1.0f}, {ids::fx, 1.0f}}},
    {0.16, {{ids::bypassOn, 1.0f}}},
    {0.19, {{ids::bypassOn, 0.0f}, {ids::safeLimiterMode, 2.0f}}},
    {0.21, {{ids::mode, 0.0f}, {ids::outGainDb, 6.0f}}, 2},
    {0.23, {{ids::clampLinkMode, 0.0f}, {ids::warm, 0.0f}}, -1, 1},
    {0.25, {{ids::trafo, 0.0f}, {ids::inputHpf, 0.0f}}, -1, 0, true},
    {0.27, {{ids::mode, 1.0f}, {ids::releaseMs, 2.0f}}},
    {0.29, {{ids::fx, 0.0f}, {ids::safeLimiterMode, 0.0f}}},
    {0.31, {{ids::clara, 0.0f}, {ids::grit, 0.0f}}, 0},
    {0.33, {{ids::inGainDb, -6.0f}, {ids::safeLimiterMode, 1.0f}}},
};

// The table holds 18 rows: the defaults, twelve rows of one stage each in both voices, four fixed
// combinations and the automation sweep.
std::vector<Row> rows()
{
    std::vector<Row> table{{"defaults", {}, {}}};

    for (auto [stage, name] :
         {std::pair (ids::warm, "Warm"), std::pair (ids::clara, "Clara"), std::pair (ids::trafo, "Trafo"),
          std::pair (ids::tube, "Tube"), std::pair (ids::grit, "Grit"), std::pair (ids::fx, "FX")})
    {
        // 0 selects Modern and 1 selects Vintage, which also picks the suffix of the row name.
        for (auto vintage : {0.0f, 1.0f})
            table.push_back ({std::string (name) + (vintage > 0.5f ? " Vintage" : " Modern"),
                              {{stage, 1.0f}, {ids::mode, vintage}},
                              {}});
    }

    table.push_back (
        {"clamp -12 dB, release 1 ms, Dual Mono",
         {{ids::inGainDb, 9.0f}, {ids::clampCeilDb, -12.0f}, {ids::releaseMs, 1.0f}, {ids::clampLinkMode, 1.0f}},
         {}});
    table.push_back ({"input filters 80 Hz to 9 kHz", {{ids::inputHpf, 80.0f}, {ids::inputLpf, 9000.0f}}, {}});
    table.push_back ({"All Lights On", allLightsOn, {}});
    table.push_back (
        {"All Lights On, Dual Mono, Aggro, output +6 dB",
         with (allLightsOn, {{ids::clampLinkMode, 1.0f}, {ids::safeLimiterMode, 2.0f}, {ids::outGainDb, 6.0f}}),
         {}});
    table.push_back ({"automation sweep", {}, automationSweep});
    return table;
}

// Silence, a 40 Hz sine at full scale, a two-tone, noise, impulses, DC steps of +0.5 and -1 and a
// silent tail; the right channel differs from the left, so the link modes differ.
juce::AudioBuffer<float> testSignal (double rate, int channels)
{
    // The signal lasts 0.36 s, for example 17280 samples at 48 kHz.
    const auto length = (int)(0.36 * rate);
    juce::AudioBuffer<float> signal (channels, length);
    signal.clear();
    // The fixed seed makes every call produce the same signal. The channel loop is outermost, so
    // the right channel continues the random sequence and gets different noise.
    juce::Random random (99);

    for (int c = 0; c < channels; ++c)
    {
        // The right channel is scaled to 0.6 and its sines are shifted by c radians.
        const auto side = c == 0 ? 1.0f : 0.6f;
        auto* x = signal.getWritePointer (c);

        for (int i = 0; i < length; ++i)
        {
            const auto t = i / rate;
            const auto phase = juce::MathConstants<double>::twoPi * t;
            float v = 0.0f;

            if (t >= 0.01 && t < 0.09)
                v = (float)std::sin (40.0 * phase + c);
            else if (t < 0.15)
                v = side * (float)(0.5 * std::sin (1000.0 * phase) + 0.3 * std::sin (7000.0 * phase + c));
            else if (t < 0.21)
                v = side * 0.7f * (2.0f * random.nextFloat() - 1.0f);
            else if (t < 0.25)
                v = (i % (int)(0.01 * rate)) == 0 ? side : 0.0f;
            else if (t < 0.28)
                v = 0.5f;
            else if (t < 0.31)
                v = -1.0f * side;

            x[i] = v;
        }
    }

    return signal;
}

struct Difference
{
    // -200 matches the floor passed to gainToDecibels, so a bit-identical run keeps this value and
    // the sample stays at -1.
    float worstDb = -200.0f;
    int sample = -1;
};

void apply (QuarnAudioProcessor& processor, const std::vector<Setting>& settings)
{
    for (const auto& s : settings)
        TestSupport::setParameter (processor, s.id, s.value);
}

// Runs the row through the engine and the reference side by side, block by block.
Difference compare (const Row& row, double rate, int blockSize, int channels)
{
    // The processor only serves to own the parameter tree; the audio goes through the engine and
    // the reference built on that tree.
    QuarnAudioProcessor processor (QuarnAudioProcessor::noPresetStore);
    auto& tree = processor.getParameterState();
    apply (processor, row.settings);

    QuarnEngine engine (tree);
    ReferenceChain reference (tree);
    // The seed is given before prepare, matching the reference, which takes the seed in prepare.
    engine.seedWander (wanderSeed);
    engine.prepare (rate, blockSize, channels);
    reference.prepare (rate, blockSize, channels, wanderSeed);

    auto fromEngine = testSignal (rate, channels);
    juce::AudioBuffer<float> fromReference (fromEngine);
    const auto length = fromEngine.getNumSamples();
    size_t nextEvent = 0;
    Difference difference;

    for (int start = 0; start < length; start += blockSize)
    {
        const auto count = std::min (blockSize, length - start);

        // An event is applied before the first block starting at or after its time. For example,
        // 0.02 s is sample 960 at 48 kHz, so with 512-sample blocks it takes effect at sample
        // 1024. Both chains see the same boundary.
        for (; nextEvent < row.events.size() && row.events[nextEvent].seconds * rate <= start; ++nextEvent)
        {
            const auto& event = row.events[nextEvent];
            apply (processor, event.settings);

            if (event.clipShapeOne >= 0)
                engine.exchange().clipShapeOne = reference.clipShapeOne = event.clipShapeOne;
            if (event.inputFilterType >= 0)
                engine.exchange().inputFilterType = reference.inputFilterType = event.inputFilterType;
            if (event.stateReloaded)
            {
                engine.markStateReloaded();
                reference.markStateReloaded();
            }
        }

        // These buffers refer to the block's slice of the full signals without copying, so both
        // chains process their signals in place.
        juce::AudioBuffer<float> a (fromEngine.getArrayOfWritePointers(), channels, start, count);
        juce::AudioBuffer<float> b (fromReference.getArrayOfWritePointers(), channels, start, count);
        engine.process (a);
        reference.process (b);
    }

    for (int c = 0; c < channels; ++c)
    {
        for (int i = 0; i < length; ++i)
        {
            const auto d = std::abs (fromEngine.getSample (c, i) - fromReference.getSample (c, i));
            const auto dB = juce::Decibels::gainToDecibels (d, -200.0f);

            // Only a strictly larger value replaces the worst, so ties keep the earliest sample
            // and channel.
            if (dB > difference.worstDb)
                difference = {dB, i};
        }
    }

    return difference;
}
} // namespace

TEST (ReferenceChain, theEngineStaysWithinMinus96DbfsOfThePerSampleChainInEveryRow)
{
    std::map<std::string, float> worstPerRow;

    for (const auto& row : rows())
    {
        auto& worst = worstPerRow[row.name];
        worst = -200.0f;

        // Each row is run 18 times: 3 rates, 3 block sizes and 2 widths.
        for (auto rate : {44100.0, 48000.0, 192000.0})
            for (auto blockSize : {1, 7, 512})
                for (auto channels : {1, 2})
                {
                    const auto d = compare (row, rate, blockSize, channels);
                    worst = std::max (worst, d.worstDb);
                    EXPECT_LT (d.worstDb, lineDb) << row.name << " at " << rate << " Hz, blocks of " << blockSize
                                                  << ", " << channels << " channel(s): sample " << d.sample;
                }
    }

    // The rows print in std::map's alphabetical order, not table order, and a result at the -200
    // floor prints as bit for bit.
    for (const auto& [name, worst] : worstPerRow)
        std::cout << "    " << name << ": "
                  << (worst <= -200.0f ? juce::String ("bit for bit") : juce::String (worst, 1) + " dBFS") << "\n";
}

// The lane biquad keeps every state value the per-sample filter keeps, also once an impulse's
// ring-out has decayed below 1e-8, and whatever the lengths of the runs it is called in.
TEST (ReferenceChain, theLaneBiquadEqualsThePerSampleFilterThroughADecayBelowTheSnapLevel)
{
    const auto design = juce::dsp::IIR::Coefficients<float>::makeLowShelf (192000.0, 75.0f, 1.0f, 1.1885f);
    BiquadLanes lanes;
    // All four lanes carry the same design, so each lane must reproduce the single filter exactly.
    lanes.setDesigns (*design, *design);
    juce::dsp::IIR::Filter<float> filter (design);

    // This is one second at the 192 kHz design rate, long enough for the impulse's ring-out to
    // fall below 1e-8.
    const auto length = 192000;
    auto smallestSeen = 1.0f;
    int start = 0, run = 1;

    while (start < length)
    {
        const auto end = std::min (length, start + run);
        // A new Block is made for each run, so the filter state must carry over between Blocks.
        BiquadLanes::Block<> block (lanes);

        for (int i = start; i < end; ++i)
        {
            const auto x = i == 0 ? 1.0f : 0.0f;
            const auto expected = filter.processSample (x);
            // The impulse is packed into all four lanes, stepped once and unpacked for the
            // comparison.
            const auto out = BiquadLanes::scatter (block.step (BiquadLanes::gather (x, x, x, x)));

            for (int lane = 0; lane < 4; ++lane)
                ASSERT_TRUE (juce::exactlyEqual (out.value[lane], expected)) << "sample " << i << ", lane " << lane;

            // The smallest nonzero output seen is recorded, to show how far the decay was
            // followed.
            if (!juce::exactlyEqual (expected, 0.0f))
                smallestSeen = std::min (smallestSeen, std::abs (expected));
        }

        start = end;
        // Run lengths go 1, 4, 13, 40, 121, 364, 96 and so on, so Block boundaries fall at
        // irregular points.
        run = run * 3 % 997 + 1;
    }

    EXPECT_LT (smallestSeen, 1.0e-8f) << "the decay must pass below the level a snap would clear";
}
