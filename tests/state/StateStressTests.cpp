/*
 * Races slot operations on the message thread against host saves and restores on another thread,
 * and in one test automation on an audio thread, then reads back what each saved chunk holds.
 * storedGain decodes a base64 slot block and finds its input gain; savedSlot gathers gain, preset
 * name, baseline gain and dirty mask for one slot. giveEachSlotItsMark gives A and B distinct
 * gains, so a slot lost or swapped in a save shows up. Each test stops its threads with an atomic
 * done flag and joins them before the final checks.
 */
#include "StateTestSupport.h"

#include "state/StateClipboard.h"

#include <gtest/gtest.h>

#include <thread>

// A host saving and restoring on its own thread while the editor works the slots on the message
// thread and the host automates on the audio thread. Built once more under ThreadSanitizer
// (QUARN_SANITIZE=thread), where any data race fails the run.
using namespace TestSupport;
namespace ids = ParameterIds;

namespace
{
// Rounds run on the message thread; the other threads loop until done is set, so this also sets
// how long they race.
constexpr int iterations = 1000;

std::unique_ptr<juce::XmlElement> xmlOf (const juce::MemoryBlock& chunk)
{
    return juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int)chunk.getSize());
}

// The input gain each slot's stored block holds, or NaN when the block holds no tree.
float storedGain (const juce::XmlElement& chunk, const char* child)
{
    juce::MemoryBlock block;
    // The chunk must have the named child, as getChildByName's result is used without a check; a
    // block that holds no tree yields NaN.
    block.fromBase64Encoding (chunk.getChildByName (child)->getAllSubText());
    if (auto tree = xmlOf (block))
        for (auto* param : tree->getChildIterator())
            if (param->getStringAttribute ("id") == ids::inGainDb)
                return (float)param->getDoubleAttribute ("value");

    return std::numeric_limits<float>::quiet_NaN();
}

// One slot as a saved chunk holds it: its stored input gain, name, baseline input gain and mask.
struct SavedSlot
{
    float gain = 0.0f;
    juce::String name;
    float baselineGain = 0.0f;
    int mask = 0;
};

// Slot 0 reads the A names and any other number the B names.
SavedSlot savedSlot (const juce::XmlElement& chunk, int slot)
{
    SavedSlot saved;
    saved.gain = storedGain (chunk, slot == 0 ? "STATE_A" : "STATE_B");
    saved.name = chunk.getStringAttribute (slot == 0 ? "presetAPath" : "presetBPath");
    saved.mask = chunk.getIntAttribute (slot == 0 ? "dirtyMaskA" : "dirtyMaskB");

    juce::MemoryBlock baseline;
    baseline.fromBase64Encoding (chunk.getChildByName (slot == 0 ? "BASELINE_A" : "BASELINE_B")->getAllSubText());
    // The baseline is raw floats in base64, not XML, so it is read as a stream.
    juce::MemoryInputStream in (baseline, false);
    saved.baselineGain = in.readFloat(); // the input gain is the first tracked parameter
    return saved;
}

// Slot A at +6 dB input gain, slot B at -6 dB.
void giveEachSlotItsMark (QuarnAudioProcessor& processor)
{
    // Each switch stores the live values in the slot left, so after switching back A holds +6 dB
    // and B holds -6 dB.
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

    // Saves and restores in a loop; a save that caught one slot's values in the other, or no tree
    // at all, shows a gain other than +6 or -6 dB.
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

                // Restoring the chunk just saved leaves the expected gains as they were, so any
                // difference comes from the race, not the data.
                processor.setStateInformation (chunk.getData(), (int)chunk.getSize());
            }
        });

    // Each round moves both slots through the live parameters while the host saves.
    for (int i = 0; i < iterations; ++i)
    {
        processor.getSlots().switchToSlotB();
        (void)processor.getSlots().getSlotPresetPath (0);
        processor.getSlots().switchToSlotA();
        juce::MemoryBlock inactive;
        processor.getSlots().getSlotBlock (1, inactive);
        // Handles the processor's pending asynchronous update here and now, as the message loop
        // would.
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
    // With all threads joined, the gains must still be the ones giveEachSlotItsMark set.
    EXPECT_EQ (storedGain (*xml, "STATE_A"), 6.0f);
    EXPECT_EQ (storedGain (*xml, "STATE_B"), -6.0f);
}

TEST (StateStress, everySlotOperationRacesHostSavesRestoresAndAutomationSafely)
{
    QuarnAudioProcessor processor;
    giveEachSlotItsMark (processor);

    // A bare QuarnParams tree holding only outGainDb, restored on one pass in seven, so the host
    // also loads chunks that have no slot children.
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
            // Toggles warm between 0 and 1 on every pass and reads slot A's dirty flag while the
            // slots change.
            auto* warm = processor.getParameterState().getParameter (ids::warm);
            for (int i = 0; !done; ++i)
            {
                warm->setValueNotifyingHost ((float)(i & 1));
                (void)processor.getSlots().isSlotDirty (0);
                std::this_thread::yield();
            }
        });

    juce::MemoryBlock clipboard;
    // Each round runs every slot operation; resetSlotToDefault alternates between A and B through
    // i % 2.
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
    // However the threads interleaved, each saved baseline must keep its full encoded length, so
    // no save wrote a cut or empty one.
    EXPECT_EQ (xml->getChildByName ("BASELINE_A")->getAllSubText().length(), 83);
    EXPECT_EQ (xml->getChildByName ("BASELINE_B")->getAllSubText().length(), 83);
}

TEST (StateStress, aPasteRacingHostRestoresNeverNamesOrBaselinesASlotForSettingsItDoesNotHold)
{
    ManualClock clock{3000000};
    QuarnAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    auto& slots = processor.getSlots();

    // The host's project: both slots "User/Restored" at -6 dB, clean.
    setParameter (processor, ids::inGainDb, -6.0f);
    // Both slots start equal and clean under one name, so a restored slot is easy to tell from a
    // pasted one.
    slots.markPresetLoaded (0, "User/Restored");
    ASSERT_TRUE (slots.copySlot (0, 1));
    juce::MemoryBlock project;
    processor.getStateInformation (project);

    // The clipboard: "User/Pasted" loaded at +6 dB, then changed, so it is dirty.
    clock.advance (300);
    setParameter (processor, ids::inGainDb, 6.0f);
    slots.markPresetLoaded (0, "User/Pasted");
    clock.advance (300);
    setParameter (processor, ids::warm, 1.0f);
    StateClipboard clipboard;
    ASSERT_TRUE (clipboard.copyFromSlot (slots, 0));

    // What each slot holds, wholly, after a paste and after a restore, as a save writes it.
    const auto savedNow = [&processor] (int slot)
    {
        juce::MemoryBlock chunk;
        processor.getStateInformation (chunk);
        const auto xml = xmlOf (chunk);
        return xml != nullptr ? savedSlot (*xml, slot) : SavedSlot{};
    };
    // Records what a save holds for each slot right after a restore and right after a paste; the
    // asserts make sure the two differ in name, mask and baseline, so a mix of them is detectable.
    SavedSlot pasted[2], restored[2];
    for (int slot : {0, 1})
    {
        processor.setStateInformation (project.getData(), (int)project.getSize());
        restored[slot] = savedNow (slot);
        ASSERT_TRUE (clipboard.pasteIntoSlot (slots, slot));
        pasted[slot] = savedNow (slot);
        ASSERT_EQ (pasted[slot].name, "User/Pasted");
        ASSERT_EQ (pasted[slot].mask, 1);
        ASSERT_EQ (restored[slot].name, "User/Restored");
        ASSERT_NE (pasted[slot].baselineGain, restored[slot].baselineGain);
    }

    const auto same = [] (const SavedSlot& a, const SavedSlot& b)
    {
        return juce::exactlyEqual (a.gain, b.gain) && a.name == b.name &&
               juce::exactlyEqual (a.baselineGain, b.baselineGain) && a.mask == b.mask;
    };

    std::atomic<int> mixedSlots{0}, pastedSlotsSaved{0};
    // A save counts as mixed unless each slot matches one record wholly, e.g. the pasted name with
    // the restored baseline; an unreadable chunk counts as mixed too.
    const auto checkASave = [&]
    {
        juce::MemoryBlock chunk;
        processor.getStateInformation (chunk);
        const auto xml = xmlOf (chunk);
        if (xml == nullptr)
        {
            ++mixedSlots;
            return;
        }

        for (int slot : {0, 1})
        {
            const auto saved = savedSlot (*xml, slot);
            mixedSlots += same (saved, pasted[slot]) || same (saved, restored[slot]) ? 0 : 1;
            // Counts slots saved while holding a paste, showing that the race was really reached.
            pastedSlotsSaved += same (saved, pasted[slot]) ? 1 : 0;
        }
    };

    std::atomic<bool> done{false};
    std::thread host (
        [&]
        {
            while (!done)
            {
                // The host keeps restoring the project while pastes run, so each save may fall on
                // either side of one.
                processor.setStateInformation (project.getData(), (int)project.getSize());
                checkASave();
            }
        });

    for (int i = 0; i < iterations; ++i)
    {
        // Alternating with i % 2 pastes into slot A and slot B in turn.
        EXPECT_TRUE (clipboard.pasteIntoSlot (slots, i % 2));
        checkASave();
        processor.handleUpdateNowIfNeeded();
    }

    done = true;
    host.join();

    EXPECT_EQ (mixedSlots.load(), 0);
    EXPECT_GT (pastedSlotsSaved.load(), 0);
}
