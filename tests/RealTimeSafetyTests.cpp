/*
 * Checks that processBlock makes no heap allocation once prepared, for both channel counts and
 * block sizes from 1 to 40000. settingsForBlock derives a full Settings from the block index, and
 * apply writes it into the processor before each block. Between blocks the loop also reloads the
 * saved state, silences the buffer or refills it with loud noise. The allocation counter wraps
 * only the processBlock call, so none of those writes between blocks is counted.
 */
#include "AllocationCounter.h"
#include "EngineTestSupport.h"

#include "engine/ParameterIds.h"

#include <gtest/gtest.h>

namespace ids = ParameterIds;

namespace
{
    // One block's worth of settings; every field cycles through all of its values.
    struct Settings
    {
        // The order matches the stage ids listed in apply.
        bool stages[6];
        int mode, link, limiter, clipShape, filterType;
        bool bypass, reload;
        float hpf, lpf, inGainDb;
    };

    void apply (QuarnAudioProcessor& p, const Settings& s)
    {
        const char* stageIds[] { ids::warm, ids::clara, ids::trafo, ids::tube, ids::grit, ids::fx };
        for (int i = 0; i < 6; ++i)
            EngineTest::setParameter (p, stageIds[i], s.stages[i] ? 1.0f : 0.0f);

        EngineTest::setParameter (p, ids::mode, (float) s.mode);
        EngineTest::setParameter (p, ids::clampLinkMode, (float) s.link);
        EngineTest::setParameter (p, ids::safeLimiterMode, (float) s.limiter);
        EngineTest::setParameter (p, ids::bypassOn, s.bypass ? 1.0f : 0.0f);
        EngineTest::setParameter (p, ids::inputHpf, s.hpf);
        EngineTest::setParameter (p, ids::inputLpf, s.lpf);
        EngineTest::setParameter (p, ids::inGainDb, s.inGainDb);
        p.clipShapeOne = s.clipShape;
        p.inputFilterType = s.filterType;

        if (s.reload)
            p.stateReloaded = true;
    }

    Settings settingsForBlock (int block)
    {
        Settings s {};
        for (int i = 0; i < 6; ++i)
            s.stages[i] = ((block >> (i % 3)) + i) % 2 == 0 || block % 7 == 0;

        s.mode = (block / 2) % 2;
        s.link = (block / 3) % 2;
        s.limiter = block % 3;
        s.clipShape = block % 4 - 1; // -1 .. 2: out-of-range values are clamped at use
        s.filterType = (block / 5) % 2;
        // Bypass is on for blocks 8, 9 and 10 of every 11.
        s.bypass = block % 11 >= 8;
        s.reload = block % 4 == 1;
        // The high-pass is 0 on every third block and otherwise takes values from 40 to 160 in
        // steps of 30.
        s.hpf = (block % 3 == 0) ? 0.0f : 40.0f + 30.0f * (float) (block % 5);
        s.lpf = (block % 4 == 0) ? 20001.0f : 3000.0f + 1000.0f * (float) (block % 6);
        // Input gain runs from -6 dB to +18 dB in 6 dB steps.
        s.inGainDb = (float) (block % 5) * 6.0f - 6.0f;
        return s;
    }
}

// processBlock must never reach the heap once prepared, whatever the settings do between blocks.
TEST (RealTimeSafety, processingAllocatesNothingAcrossEverySettingAndStateReload)
{
    for (int channels : { 2, 1 })
    {
        for (int blockSize : { 1, 64, 512, 40000 })
        {
            auto processor = EngineTest::makePrepared (48000.0, 512, channels);
            auto audio = EngineTest::noise (channels, blockSize, 0.8f);
            juce::MidiBuffer midi;
            std::size_t allocations = 0;

            juce::MemoryBlock savedState;
            // The state is saved before any settings change, so the reloads on blocks 12, 25, 38,
            // 51 and 64 return to this starting state.
            processor->getStateInformation (savedState);

            for (int block = 0; block < 66; ++block)
            {
                apply (*processor, settingsForBlock (block));

                if (block % 13 == 12)
                    processor->setStateInformation (savedState.getData(), (int) savedState.getSize());

                if (block % 9 == 4)
                    audio.clear(); // silent blocks take their own path through the resets
                else if (block % 9 == 5)
                    audio = EngineTest::noise (channels, blockSize, 2.0f, block);

                // Scoped to the single processBlock call.
                ScopedAllocationCount counter;
                processor->processBlock (audio, midi);
                allocations += counter.count();
            }

            EXPECT_EQ (allocations, 0u) << channels << " channels, blocks of " << blockSize;
            EXPECT_TRUE (EngineTest::allFinite (audio));
        }
    }
}
