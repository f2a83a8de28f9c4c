#include "EditorTestSupport.h"
#include "UiTestClock.h"

namespace
{
using EditorMeters = EditorTest::EditorFixture;

// Ticks the editor's animations through the given time on the test clock.
void tickFor (juce::uint32 ms)
{
    for (juce::uint32 t = 0; t < ms; t += TamUiTicker::periodMs)
    {
        ScopedUiTestClock::advance (TamUiTicker::periodMs);
        TamUiTicker::getInstance()->tickClients();
    }
}
} // namespace

// A host whose transport stops may send no more blocks (Qtractor): the last block's level stays
// published, and the meters must not stay lit on it.
TEST_F (EditorMeters, fallBackAsOnSilenceOnceTheHostSendsNoMoreBlocks)
{
    ScopedUiTestClock uiClock (90000);
    TestSupport::prepare (*processor, 48000.0, 512);
    open (false);

    const auto playBlock = [this]
    {
        auto block = TestSupport::sine (2, 512, 48000.0, 0.7f);
        juce::MidiBuffer midi;
        processor->processBlock (block, midi);
    };

    for (int n = 0; n < 30; ++n)
    {
        playBlock();
        tickFor (TamUiTicker::periodMs);
    }
    const auto lit = editor->levelMeter.getMaskLeft();
    ASSERT_GE (lit, (1u << 12) - 1u) << "a tone near -3 dBFS lights most lamps";
    EXPECT_EQ (editor->levelMeter.getMaskRight(), lit);

    tickFor (BlockWatch::minimumPauseMs - TamUiTicker::periodMs);
    EXPECT_EQ (editor->levelMeter.getMaskLeft(), lit) << "a pause shorter than the wait changes nothing";

    tickFor (600);
    EXPECT_EQ (editor->levelMeter.getMaskLeft(), 0u);
    EXPECT_EQ (editor->levelMeter.getMaskRight(), 0u);
    EXPECT_EQ (editor->gainReductionMeter.getMaskLeft(), 0u);

    playBlock();
    tickFor (TamUiTicker::periodMs);
    EXPECT_EQ (editor->levelMeter.getMaskLeft(), lit) << "the next block shows at once";
}
