#pragma once

#include "state/ComparisonSlots.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

// The host state chunk: everything a reopened project gets back (both slots with their preset
// names, baselines and dirty masks, the active slot, the bypass and the shortcut switch), and
// the older chunk that held only the parameter tree. Saving and restoring hold the slots' state
// lock throughout, so no slot operation of the editor lands halfway.
class HostStateChunk
{
public:
    HostStateChunk (juce::AudioProcessorValueTreeState& parameters, ComparisonSlots& slots);

    // Never throws: a failure leaves destData empty.
    void save (juce::MemoryBlock& destData);

    // Anything that is not a chunk of ours changes nothing.
    void restore (const void* data, int sizeInBytes);

    // The editor's keyboard-shortcut switch: not a parameter, but saved with the project.
    bool areShortcutsEnabled() const noexcept { return uiShortcutsEnabled.load(); }
    void setShortcutsEnabled (bool enabled) noexcept { uiShortcutsEnabled = enabled; }

private:
    bool readBaselineBlock (int slot, const juce::XmlElement& root, const juce::String& childName);
    juce::String encodeBaselineBlock (int slot) const;
    void restoreLegacyState (const juce::XmlElement& root);
    void restoreCurrentState (const juce::XmlElement& root);

    juce::AudioProcessorValueTreeState& parameters;
    ComparisonSlots& slots;
    std::atomic<float>* bypassOnRaw = nullptr;
    std::atomic<bool> uiShortcutsEnabled{true};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HostStateChunk)
};
