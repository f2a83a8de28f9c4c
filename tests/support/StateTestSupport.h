#pragma once

#include "parameters/ParameterIds.h"
#include "TestSupport.h"
#include "plugin/QuarnAudioProcessor.h"
#include "state/MillisecondClock.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

// Small tools for the state tests: a change-message counter, a millisecond clock the test sets by
// hand, binary XML around any text, and a HOME without the default preset.
namespace TestSupport
{
// The framework's binary XML wrapper around any text, well-formed or not.
inline juce::MemoryBlock binaryXmlOfText (const juce::String& text)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt ((int)text.getNumBytesAsUTF8());
    out << text;
    out.writeByte (0);
    return out.getMemoryBlock();
}
// The same around raw bytes, which need not be UTF-8 and may hold NULs.
inline juce::MemoryBlock binaryXmlOfBytes (const char* bytes, size_t size)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt ((int)size);
    out.write (bytes, size);
    out.writeByte (0);
    return out.getMemoryBlock();
}

// The processor's own state and slot blocks, and XML turned into the framework's binary form.
inline juce::MemoryBlock binaryOf (const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    return block;
}

inline juce::MemoryBlock save (QuarnAudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

inline void restore (QuarnAudioProcessor& p, const juce::MemoryBlock& block)
{
    p.setStateInformation (block.getData(), (int)block.getSize());
}

inline juce::MemoryBlock slotBlockOf (QuarnAudioProcessor& p, int slot)
{
    juce::MemoryBlock block;
    p.getSlots().getSlotBlock (slot, block);
    return block;
}

inline juce::XmlElement paramTree (std::initializer_list<std::pair<const char*, const char*>> values)
{
    juce::XmlElement tree ("QuarnParams");
    for (const auto& [id, value] : values)
    {
        auto* param = tree.createNewChildElement ("PARAM");
        param->setAttribute ("id", juce::String::fromUTF8 (id));
        param->setAttribute ("value", juce::String::fromUTF8 (value));
    }
    return tree;
}

// Counts the change messages the processor delivers on the message thread.
struct ChangeMessages : juce::ChangeListener
{
    explicit ChangeMessages (QuarnAudioProcessor& p)
        : processor (p)
    {
        processor.addChangeListener (this);
    }
    ~ChangeMessages() override { processor.removeChangeListener (this); }

    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }

    // Runs what the message loop would run next: the pending update, then the message it sends.
    int deliver()
    {
        processor.handleUpdateNowIfNeeded();
        processor.dispatchPendingMessages();
        return count;
    }

    QuarnAudioProcessor& processor;
    int count = 0;
};

// Replaces the millisecond counter for the life of the object.
struct ManualClock
{
    explicit ManualClock (juce::uint32 start)
    {
        time = start;
        MillisecondClock::source = &read;
    }
    ~ManualClock() { MillisecondClock::source = &MillisecondClock::systemCounter; }

    void advance (juce::uint32 ms) { time += ms; }
    void set (juce::uint32 t) { time = t; }

    static juce::uint32 read() { return time.load(); }
    static inline std::atomic<juce::uint32> time{0};
};

// Takes the installed "Factory/Default" preset away for the life of the object, so that
// processors made meanwhile start without it. The first processor of a process installs it.
struct WithoutDefaultPreset
{
    WithoutDefaultPreset()
    {
        QuarnAudioProcessor installer;
        file = juce::File (installer.getPresetStore()->resolvePresetPath ("Factory/Default"));
        file.loadFileAsData (content);
        file.deleteFile();
    }

    ~WithoutDefaultPreset() { file.replaceWithData (content.getData(), content.getSize()); }

    juce::File file;
    juce::MemoryBlock content;
};

// Hears whether the live parameters were replaced: made just before an operation, it prepares
// the processor (which fills an empty inactive slot, as a host's first preparation does) and
// plays a steady level; after the operation, a replaced state fades in from that level
// instead of dropping straight to the silence played next.
struct ReloadProbe
{
    explicit ReloadProbe (QuarnAudioProcessor& p)
        : processor (p)
    {
        prepare (processor, 48000.0, 64);
        juce::AudioBuffer<float> level (2, 64);
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (level.getWritePointer (c), 0.5f, 64);
        processor.processBlock (level, midi);
    }

    bool fadesIn()
    {
        juce::AudioBuffer<float> silence (2, 64);
        silence.clear();
        processor.processBlock (silence, midi);
        return std::abs (silence.getSample (0, 0)) > 0.25f;
    }

    QuarnAudioProcessor& processor;
    juce::MidiBuffer midi;
};
} // namespace TestSupport
