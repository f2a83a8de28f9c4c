#pragma once

#include "engine/ParameterIds.h"
#include "engine/QuarnAudioProcessor.h"
#include "state/MillisecondClock.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

// Small tools for the state tests: real-valued parameter access, a change-message counter and a
// millisecond clock the test sets by hand.
namespace StateTest
{
    // The framework's binary XML wrapper around any text, well-formed or not.
    inline juce::MemoryBlock binaryXmlOfText (const juce::String& text)
    {
        juce::MemoryOutputStream out;
        out.writeInt (0x21324356);
        out.writeInt ((int) text.getNumBytesAsUTF8());
        out << text;
        out.writeByte (0);
        return out.getMemoryBlock();
    }

    // The same around raw bytes, which need not be UTF-8 and may hold NULs.
    inline juce::MemoryBlock binaryXmlOfBytes (const char* bytes, size_t size)
    {
        juce::MemoryOutputStream out;
        out.writeInt (0x21324356);
        out.writeInt ((int) size);
        out.write (bytes, size);
        out.writeByte (0);
        return out.getMemoryBlock();
    }

    inline void setReal (QuarnAudioProcessor& p, const char* id, float value)
    {
        auto* parameter = p.valueTreeState.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    inline float getReal (QuarnAudioProcessor& p, const char* id)
    {
        return p.valueTreeState.getRawParameterValue (id)->load();
    }

    // Counts the change messages the processor delivers on the message thread.
    struct ChangeMessages : juce::ChangeListener
    {
        explicit ChangeMessages (QuarnAudioProcessor& p) : processor (p) { processor.addChangeListener (this); }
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
        explicit ManualClock (juce::uint32 start) { time = start; MillisecondClock::source = &read; }
        ~ManualClock() { MillisecondClock::source = &MillisecondClock::systemCounter; }

        void advance (juce::uint32 ms) { time += ms; }
        void set (juce::uint32 t) { time = t; }

        static juce::uint32 read() { return time.load(); }
        static inline std::atomic<juce::uint32> time { 0 };
    };


    // Takes the installed "Factory/Default" preset away for the life of the object, so that
    // processors made meanwhile start without it. The first processor of a process installs it.
    struct WithoutDefaultPreset
    {
        WithoutDefaultPreset()
        {
            QuarnAudioProcessor installer;
            file = juce::File (installer.presetStore->resolvePresetPath ("Factory/Default"));
            file.loadFileAsData (content);
            file.deleteFile();
        }

        ~WithoutDefaultPreset() { file.replaceWithData (content.getData(), content.getSize()); }

        juce::File file;
        juce::MemoryBlock content;
    };
}
