#include "StateTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

// A host saving and restoring on its own thread while the editor works the slots on the message
// thread and the host automates on the audio thread. Built once more under ThreadSanitizer
// (QUARN_SANITIZE=thread), where any data race fails the run.
using namespace TestSupport;
namespace ids = ParameterIds;

namespace
{
constexpr int iterations = 1000;

std::unique_ptr<juce::XmlElement> xmlOf (const juce::MemoryBlock& chunk)
{
    return juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int)chunk.getSize());
}

// The input gain each slot's stored block holds, or NaN when the block holds no tree.
float storedGain (const juce::XmlElement& chunk, const char* child)
{
    juce::MemoryBlock block;
    block.fromBase64Encoding (chunk.getChildByName (child)->getAllSubText());
    if (auto tree = xmlOf (block))
        for (auto* param : tree->getChildIterator())
            if (param->getStringAttribute ("id") == ids::inGainDb)
                return (float)param->getDoubleAttribute ("value");

    return std::numeric_limits<float>::quiet_NaN();
}

// Slot A at +6 dB input gain, slot B at -6 dB.
void giveEachSlotItsMark (QuarnAudioProcessor& processor)
{
    processor.prepareToPlay (48000.0, 512);
    setParameter (processor, ids::inGainDb, 6.0f);
    processor.getSlots().switchToSlotB();
    setParameter (processor, ids::inGainDb, -6.0f);
    processor.getSlots().switchToSlotA();
}
} // namespace

TEST (StateStress, savesAndRestoresOnAHostThreadNeverMixUpTheSlotsTheEditorSwitches)
{
    QuarnAudioProcessor processor;
    giveEachSlotItsMark (processor);

    std::atomic<bool> done{false};
    std::atomic<int> savesChecked{0}, slotsLost{0};

    std::thread host (
        [&]
        {
            while (!done)
            {
                juce::MemoryBlock chunk;
                processor.getStateInformation (chunk);

                if (auto xml = xmlOf (chunk))
                {
                    if (!juce::exactlyEqual (storedGain (*xml, "STATE_A"), 6.0f) ||
                        !juce::exactlyEqual (storedGain (*xml, "STATE_B"), -6.0f))
                        ++slotsLost;
                    ++savesChecked;
                }

                processor.setStateInformation (chunk.getData(), (int)chunk.getSize());
            }
        });

    for (int i = 0; i < iterations; ++i)
    {
        processor.getSlots().switchToSlotB();
        (void)processor.getSlots().getSlotPresetPath (0);
        processor.getSlots().switchToSlotA();
        juce::MemoryBlock inactive;
        processor.getSlots().getSlotBlock (1, inactive);
        processor.handleUpdateNowIfNeeded();
    }

    done = true;
    host.join();

    EXPECT_GT (savesChecked.load(), 0);
    EXPECT_EQ (slotsLost.load(), 0);

    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    const auto xml = xmlOf (chunk);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (storedGain (*xml, "STATE_A"), 6.0f);
    EXPECT_EQ (storedGain (*xml, "STATE_B"), -6.0f);
}

TEST (StateStress, everySlotOperationRacesHostSavesRestoresAndAutomationSafely)
{
    QuarnAudioProcessor processor;
    giveEachSlotItsMark (processor);

    juce::MemoryBlock olderChunk;
    {
        juce::XmlElement tree ("QuarnParams");
        auto* param = tree.createNewChildElement ("PARAM");
        param->setAttribute ("id", ids::outGainDb);
        param->setAttribute ("value", -2.0);
        juce::AudioProcessor::copyXmlToBinary (tree, olderChunk);
    }

    std::atomic<bool> done{false};

    std::thread host (
        [&]
        {
            for (int i = 0; !done; ++i)
            {
                juce::MemoryBlock chunk;
                processor.getStateInformation (chunk);
                if (i % 7 == 3)
                    processor.setStateInformation (olderChunk.getData(), (int)olderChunk.getSize());
                else
                    processor.setStateInformation (chunk.getData(), (int)chunk.getSize());
            }
        });

    std::thread audio (
        [&]
        {
            auto* warm = processor.getParameterState().getParameter (ids::warm);
            for (int i = 0; !done; ++i)
            {
                warm->setValueNotifyingHost ((float)(i & 1));
                (void)processor.getSlots().isSlotDirty (0);
                std::this_thread::yield();
            }
        });

    juce::MemoryBlock clipboard;
    for (int i = 0; i < iterations; ++i)
    {
        processor.getSlots().switchToSlotB();
        processor.getSlots().copyActiveSlotToOther();
        processor.getSlots().switchToSlotA();

        if (processor.getSlots().getSlotBlock (0, clipboard))
            processor.getSlots().loadBlockIntoSlot (1, clipboard);

        processor.getSlots().resetSlotToDefault (i % 2);
        processor.getSlots().setSlotInfo (1, "User/Pasted", true, true, processor.getSlots().getSlotBaseline (0));
        processor.getSlots().markPresetLoaded (processor.getSlots().getActiveSlot(), "Factory/Warm Hug");
        processor.getSlots().setSlotPresetPath (1, processor.getSlots().getSlotPresetPath (0) + " copy");
        processor.handleUpdateNowIfNeeded();
    }

    done = true;
    host.join();
    audio.join();

    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    const auto xml = xmlOf (chunk);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("QuarnState"));
    EXPECT_EQ (xml->getChildByName ("BASELINE_A")->getAllSubText().length(), 83);
    EXPECT_EQ (xml->getChildByName ("BASELINE_B")->getAllSubText().length(), 83);
}
