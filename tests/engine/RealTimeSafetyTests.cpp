#include "AllocationCounter.h"
#include "StateTestSupport.h"
#include "TestSupport.h"

#include "parameters/ParameterIds.h"

#include <gtest/gtest.h>

namespace ids = ParameterIds;

namespace
{
// One block's worth of settings; every field cycles through all of its values.
struct Settings
{
    bool stages[6];
    int mode, link, limiter, clipShape, filterType;
    bool bypass, reload;
    float hpf, lpf, inGainDb;
};

void apply (QuarnAudioProcessor& p, const Settings& s)
{
    const char* stageIds[]{ids::warm, ids::clara, ids::trafo, ids::tube, ids::grit, ids::fx};
    for (int i = 0; i < 6; ++i)
        TestSupport::setParameter (p, stageIds[i], s.stages[i] ? 1.0f : 0.0f);

    TestSupport::setParameter (p, ids::mode, (float)s.mode);
    TestSupport::setParameter (p, ids::clampLinkMode, (float)s.link);
    TestSupport::setParameter (p, ids::safeLimiterMode, (float)s.limiter);
    TestSupport::setParameter (p, ids::bypassOn, s.bypass ? 1.0f : 0.0f);
    TestSupport::setParameter (p, ids::inputHpf, s.hpf);
    TestSupport::setParameter (p, ids::inputLpf, s.lpf);
    TestSupport::setParameter (p, ids::inGainDb, s.inGainDb);
    p.getEditorExchange().clipShapeOne = s.clipShape;
    p.getEditorExchange().inputFilterType = s.filterType;
}

// Re-applies the live settings to the active slot: the state counts as replaced.
void reload (QuarnAudioProcessor& p)
{
    juce::MemoryBlock live;
    p.getSlots().getSlotBlock (p.getSlots().getActiveSlot(), live);
    p.getSlots().loadBlockIntoSlot (p.getSlots().getActiveSlot(), live);
}

Settings settingsForBlock (int block)
{
    Settings s{};
    for (int i = 0; i < 6; ++i)
        s.stages[i] = ((block >> (i % 3)) + i) % 2 == 0 || block % 7 == 0;

    s.mode = (block / 2) % 2;
    s.link = (block / 3) % 2;
    s.limiter = block % 3;
    s.clipShape = block % 4 - 1; // -1 .. 2: out-of-range values are clamped at use
    s.filterType = (block / 5) % 2;
    s.bypass = block % 11 >= 8;
    s.reload = block % 4 == 1;
    s.hpf = (block % 3 == 0) ? 0.0f : 40.0f + 30.0f * (float)(block % 5);
    s.lpf = (block % 4 == 0) ? 20001.0f : 3000.0f + 1000.0f * (float)(block % 6);
    s.inGainDb = (float)(block % 5) * 6.0f - 6.0f;
    return s;
}
} // namespace

// Neither processBlock nor a parameter change (which a host's automation makes on the audio
// thread, reaching the change tracking) may reach the heap once prepared, whatever the settings do
// between blocks.
TEST (RealTimeSafety, processingAndAutomationAllocateNothingAcrossEverySettingAndStateReload)
{
    for (int channels : {2, 1})
    {
        for (int blockSize : {1, 64, 512, 40000})
        {
            // Every suppression window ends before the next block, so every change is tracked.
            TestSupport::ManualClock clock{1000};
            auto processor = TestSupport::makePrepared (48000.0, 512, channels);
            clock.advance (300);
            auto audio = TestSupport::noise (channels, blockSize, 0.8f);
            juce::MidiBuffer midi;
            std::size_t allocations = 0;

            juce::MemoryBlock savedState;
            processor->getStateInformation (savedState);

            for (int block = 0; block < 66; ++block)
            {
                const auto settings = settingsForBlock (block);
                if (settings.reload)
                    reload (*processor);

                if (block % 13 == 12)
                    processor->setStateInformation (savedState.getData(), (int)savedState.getSize());

                clock.advance (300);

                if (block % 9 == 4)
                    audio.clear(); // silent blocks take their own path through the resets
                else if (block % 9 == 5)
                    audio = TestSupport::noise (channels, blockSize, 2.0f, block);

                ScopedAllocationCount counter;
                apply (*processor, settings);
                processor->processBlock (audio, midi);
                allocations += counter.count();
            }

            EXPECT_EQ (allocations, 0u) << channels << " channels, blocks of " << blockSize;
            EXPECT_TRUE (TestSupport::allFinite (audio));
        }
    }
}
