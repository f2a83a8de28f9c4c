// A host that stops sending blocks (a stopped transport without monitoring, a paused engine) and
// sends them again later: what was changed in between was never heard, so the first block after
// the gap plays the settings as a freshly prepared processor does. While blocks flow, changes
// glide as always. The processor measures the gap on the millisecond clock, stepped here by hand.

#include "StateTestSupport.h"
#include "TestSupport.h"

#include "parameters/ParameterIds.h"

#include <gtest/gtest.h>

#include <functional>

namespace ids = ParameterIds;
using TestSupport::ManualClock;
using TestSupport::setParameter;

namespace
{
void process (QuarnAudioProcessor& processor, juce::AudioBuffer<float>& audio)
{
    juce::MidiBuffer midi;
    processor.processBlock (audio, midi);
}

// What every row plays before its change: processed audibly, so that a bypass glide shows too.
void playedBefore (QuarnAudioProcessor& p)
{
    setParameter (p, ids::outGainDb, -6.0f);
}

struct Settings
{
    const char* what;
    std::function<void (QuarnAudioProcessor&)> apply;
};

const Settings changes[]{
    {"output -20 dB", [] (QuarnAudioProcessor& p) { setParameter (p, ids::outGainDb, -20.0f); }},
    {"input +6 dB", [] (QuarnAudioProcessor& p) { setParameter (p, ids::inGainDb, 6.0f); }},
    {"clamp at -18 dB", [] (QuarnAudioProcessor& p) { setParameter (p, ids::clampCeilDb, -18.0f); }},
    {"bypass on", [] (QuarnAudioProcessor& p) { setParameter (p, ids::bypassOn, 1.0f); }},
    {"Warm on", [] (QuarnAudioProcessor& p) { setParameter (p, ids::warm, 1.0f); }},
    {"a state at -20 dB restored",
     [] (QuarnAudioProcessor& p)
     {
         auto saved = TestSupport::makeProcessor();
         setParameter (*saved, ids::outGainDb, -20.0f);
         juce::MemoryBlock state;
         saved->getStateInformation (state);
         p.setStateInformation (state.getData(), (int)state.getSize());
     }},
};

struct Gap
{
    int blockSize;
    double rate;
    juce::uint32 clockStart; // near the counter's wrap-around in some rows
    juce::uint32 gapMs;      // from the start of the last block to the start of the next
    bool playsAsPrepared;    // else the change glides as while blocks flow
};

void PrintTo (const Gap& g, std::ostream* out)
{
    *out << g.blockSize << " at " << g.rate << " Hz, " << g.gapMs << " ms without blocks";
}

class ChangeInAGap : public ::testing::TestWithParam<Gap>
{
};

// The first block after the change, from a processor that played the defaults in real time
// until gapMs before that block's start.
juce::AudioBuffer<float> firstBlockAfterTheGap (const Gap& gap, const Settings& change,
                                                const juce::AudioBuffer<float>& audio)
{
    ManualClock clock (gap.clockStart);
    auto processor = TestSupport::makeProcessor();
    playedBefore (*processor);
    TestSupport::prepare (*processor, gap.rate, gap.blockSize);
    const auto blocks = audio.getNumSamples() / gap.blockSize - 1;
    juce::AudioBuffer<float> played;
    played.makeCopyOf (audio);

    for (int b = 0; b < blocks; ++b)
    {
        if (b > 0)
            clock.advance ((juce::uint32) (1000.0 * gap.blockSize / gap.rate));
        juce::AudioBuffer<float> block (played.getArrayOfWritePointers(), 2, b * gap.blockSize, gap.blockSize);
        process (*processor, block);
    }

    change.apply (*processor);
    clock.advance (gap.gapMs);
    juce::AudioBuffer<float> next (played.getArrayOfWritePointers(), 2, blocks * gap.blockSize, gap.blockSize);
    process (*processor, next);

    juce::AudioBuffer<float> copy;
    copy.makeCopyOf (next);
    return copy;
}

// The same input through a processor prepared with the change made.
juce::AudioBuffer<float> firstBlockPrepared (const Gap& gap, const Settings& change,
                                             const juce::AudioBuffer<float>& audio)
{
    auto processor = TestSupport::makeProcessor();
    playedBefore (*processor);
    change.apply (*processor);
    TestSupport::prepare (*processor, gap.rate, gap.blockSize);
    juce::AudioBuffer<float> block (2, gap.blockSize);
    for (int c = 0; c < 2; ++c)
        block.copyFrom (c, 0, audio, c, audio.getNumSamples() - gap.blockSize, gap.blockSize);
    process (*processor, block);
    return block;
}
} // namespace

TEST_P (ChangeInAGap, isHeardAsAPreparedProcessorPlaysItOnlyAfterAGap)
{
    const auto& gap = GetParam();
    for (const auto& change : changes)
    {
        SCOPED_TRACE (change.what);
        const auto blocks = std::max (1, (int)(0.3 * gap.rate) / gap.blockSize);
        const auto audio = TestSupport::sine (2, (blocks + 1) * gap.blockSize, gap.rate, 0.25f, 440.0);
        const auto resumed = firstBlockAfterTheGap (gap, change, audio);
        const auto prepared = firstBlockPrepared (gap, change, audio);
        const auto difference = TestSupport::maxAbsDifference (resumed, prepared, 0, 0);

        if (gap.playsAsPrepared)
            EXPECT_LT (difference, 1.0e-5f);
        else
            EXPECT_GT (difference, 1.0e-3f) << "no glide while blocks flow";
    }
}

INSTANTIATE_TEST_SUITE_P (Gaps, ChangeInAGap,
                          ::testing::Values (Gap{512, 48000.0, 1000, 0, false}, Gap{512, 48000.0, 1000, 120, false},
                                             Gap{512, 48000.0, 1000, 500, false}, Gap{512, 48000.0, 1000, 501, true},
                                             Gap{512, 48000.0, 1000, 5000, true},
                                             Gap{512, 48000.0, 0xffffff00u, 600, true},
                                             Gap{512, 48000.0, 0xffffff80u, 100, false},
                                             Gap{32768, 44100.0, 1000, 2000, false},
                                             Gap{32768, 44100.0, 1000, 2300, true}));

// A processor prepared, then changed before its first block: the change was never heard either.
TEST (ChangeInAGap, madeBetweenPrepareAndALateFirstBlockIsHeardAsPrepared)
{
    ManualClock clock (5000);
    auto processor = TestSupport::makePrepared (48000.0, 512);
    setParameter (*processor, ids::outGainDb, -20.0f);
    clock.advance (800);

    auto audio = TestSupport::sine (2, 512, 48000.0, 0.25f, 440.0);
    const auto input = audio;
    process (*processor, audio);
    for (int i = 0; i < 512; ++i)
        ASSERT_NEAR (audio.getSample (0, i), 0.1f * input.getSample (0, i), 1.0e-6f) << i;
}
