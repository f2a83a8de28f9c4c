// A host that sends no blocks while its transport stands (Qtractor without monitoring): what a
// change made then sounds like when the blocks come back, and what a project saved right after a
// change holds, through the built bundle and the VST3 interfaces alone.

#include "RawBundle.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace
{
constexpr int blockSize = 512;
constexpr double rate = 48000.0;

juce::AudioBuffer<float> tone (int numSamples)
{
    juce::AudioBuffer<float> audio (2, numSamples);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < numSamples; ++i)
            audio.setSample (c, i,
                             0.25f * std::sin (2.0f * juce::MathConstants<float>::pi * 1000.0f * (float)i / 48000.0f));
    return audio;
}

// Output against input level over samples [from, to) of channel 0, in dB.
float gainDb (const juce::AudioBuffer<float>& in, const juce::AudioBuffer<float>& out, int from, int to)
{
    return juce::Decibels::gainToDecibels (out.getRMSLevel (0, from, to - from) / in.getRMSLevel (0, from, to - from),
                                           -200.0f);
}

// Runs the whole buffer through in blocks from `first` on.
void play (RawBundle::Quarn& quarn, juce::AudioBuffer<float>& in, juce::AudioBuffer<float>& out, int first = 0)
{
    for (auto start = first; start < in.getNumSamples(); start += blockSize)
        quarn.process (in, out, start, std::min (blockSize, in.getNumSamples() - start));
}

// Every row of a table says what it is, and its case is named after that.
template <typename Row>
std::string caseName (const ::testing::TestParamInfo<Row>& info)
{
    return juce::String (info.param.what)
        .retainCharacters ("abcdefghijklmnopqrstuvwxyz ")
        .replace (" ", "_")
        .toStdString();
}

enum class Before
{
    blocksFlow,             // a monitoring host: blocks keep coming with the transport stopped
    stoppedAfterPlaying,    // the last block said "playing", then none for a while
    stoppedAfterStandstill, // the last block said "stopped", then none for a while
};

enum class Change
{
    hostsControl, // the host's own parameter form, through the controller
    stateRestore, // a project or preset of the host's restored: a state at -20 dB
};

struct Row
{
    const char* what;
    Before before;
    Change change;
    bool glides; // else the first block is at the new value from its first sample
};

void PrintTo (const Row& row, std::ostream* out)
{
    *out << row.what;
}

class ChangeBetweenBlocks : public ::testing::TestWithParam<Row>
{
};
} // namespace

// Output from 0 to -20 dB between two blocks. While blocks flow, the 20 ms glide stays; a change
// made while none came is heard in full from the first sample of the next block, as a freshly
// prepared plug-in would play it, with no glide from what was last heard and no fade from it.
TEST_P (ChangeBetweenBlocks, isHeardFromTheFirstSampleOnlyWhenNoBlocksCame)
{
    const auto& row = GetParam();
    RawBundle::Quarn quarn, saved;
    ASSERT_TRUE (quarn.loaded() && saved.loaded());
    const auto output = quarn.parameter ("Output");
    const auto minus20 = quarn.normalised (output, "-20");
    ASSERT_GT (minus20, 0.0);
    ASSERT_TRUE (quarn.start (blockSize, rate));

    const auto samples = 40 * blockSize;
    const auto changeAt = 20 * blockSize;
    auto in = tone (samples);
    juce::AudioBuffer<float> out (2, samples);
    quarn.setTransport (row.before == Before::stoppedAfterPlaying);
    play (quarn, in, out);
    ASSERT_NEAR (gainDb (in, out, changeAt - 480, changeAt), 0.0f, 0.1f) << "not at 0 dB before the change";

    if (row.before != Before::blocksFlow)
        std::this_thread::sleep_for (std::chrono::milliseconds (800));

    if (row.change == Change::hostsControl)
        quarn.controller().setParamNormalized (output, minus20);
    else
    {
        saved.controller().setParamNormalized (output, minus20);
        ASSERT_TRUE (saved.copyStateTo (quarn));
    }

    play (quarn, in, out, changeAt);

    const auto first5ms = gainDb (in, out, changeAt, changeAt + 240);
    const auto after25ms = gainDb (in, out, changeAt + 1200, changeAt + 1680);
    EXPECT_NEAR (after25ms, -20.0f, 0.1f);
    if (row.glides)
        EXPECT_GT (first5ms, -6.0f) << "no glide while blocks flow";
    else
        EXPECT_NEAR (first5ms, -20.0f, 0.1f) << "the first 5 ms are not at the new value";
}

INSTANTIATE_TEST_SUITE_P (
    Hosts, ChangeBetweenBlocks,
    ::testing::Values (
        Row{"blocks flow, the host's control", Before::blocksFlow, Change::hostsControl, true},
        Row{"blocks flow, a restored state", Before::blocksFlow, Change::stateRestore, true},
        Row{"stopped after playing, the host's control", Before::stoppedAfterPlaying, Change::hostsControl, false},
        Row{"stopped after standing, the host's control", Before::stoppedAfterStandstill, Change::hostsControl, false},
        Row{"stopped after playing, a restored state", Before::stoppedAfterPlaying, Change::stateRestore, false}),
    caseName<Row>);

namespace
{
struct SaveRow
{
    const char* what;
    const char* parameter;
    const char* text;
    int blocksAfterChange;    // blocks of the playing transport between the change and the save
    bool blockBringsOldValue; // the first of them carries the parameter's value from before
};

void PrintTo (const SaveRow& row, std::ostream* out)
{
    *out << row.what;
}

class SaveAfterHostChange : public ::testing::TestWithParam<SaveRow>
{
};
} // namespace

// The last block said "playing": the controller holds the host's change back from the processor
// for a while, in case blocks bring their own value. A project saved meanwhile holds every change
// the controller has received, unless a block has brought a value of its own since.
TEST_P (SaveAfterHostChange, holdsWhatTheControllerReceived)
{
    const auto& row = GetParam();
    RawBundle::Quarn quarn, reopened;
    ASSERT_TRUE (quarn.loaded() && reopened.loaded());
    const auto id = quarn.parameter (row.parameter);
    const auto before = quarn.controller().getParamNormalized (id);
    const auto changed = quarn.normalised (id, row.text);
    ASSERT_GE (changed, 0.0);
    ASSERT_GT (std::abs (changed - before), 0.01);
    ASSERT_TRUE (quarn.start (blockSize, rate));

    juce::AudioBuffer<float> in (2, blockSize), out (2, blockSize);
    in.clear();
    quarn.setTransport (true);
    quarn.process (in, out, 0, blockSize);
    quarn.controller().setParamNormalized (id, changed);

    for (int b = 0; b < row.blocksAfterChange; ++b)
    {
        std::vector<RawBundle::Change> changes;
        if (b == 0 && row.blockBringsOldValue)
            changes.push_back ({id, 0, before});
        quarn.process (in, out, 0, blockSize, changes);
    }

    ASSERT_TRUE (quarn.copyStateTo (reopened));
    const auto expected = row.blockBringsOldValue ? before : changed;
    EXPECT_NEAR (reopened.controller().getParamNormalized (id), expected, 1.0e-6);
}

INSTANTIATE_TEST_SUITE_P (Hosts, SaveAfterHostChange,
                          ::testing::Values (SaveRow{"a switch, saved at once", "Warm", "On", 0, false},
                                             SaveRow{"a gain, saved at once", "Output", "-20", 0, false},
                                             SaveRow{"a choice, saved at once", "Limiter Mode", "Aggro", 0, false},
                                             SaveRow{"a gain, saved while blocks keep playing", "Output", "-20", 4,
                                                     false},
                                             SaveRow{"a gain a block then sets back", "Output", "-20", 4, true}),
                          caseName<SaveRow>);
