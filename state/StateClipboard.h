#pragma once

#include "state/ComparisonSlots.h"

#include <juce_core/juce_core.h>

// The clipboard for slot states that every plug-in instance in the process shares, so a state
// copied in one instance can be pasted into another. It holds what a slot holds: its block, preset
// name, baseline and dirty mark. Its lock is held only while the record is read or written, never
// while the slots are called, so it never nests with the slots' own locks.
class StateClipboard
{
public:
    using Contents = ComparisonSlots::SlotContents;

    // The one for the whole process, made on first use; it outlives every editor.
    static StateClipboard& getInstance();

    StateClipboard() = default;
    explicit StateClipboard (Contents initialContents);

    // Takes the slot (the live parameters for the active one) with its name, baseline and dirty
    // mark; false, leaving the clipboard as it was, when the slot holds nothing usable.
    bool copyFromSlot (ComparisonSlots& slots, int slot);

    // Gives the slot what the clipboard holds, as one operation of the slots (applied when the
    // slot is active); false, changing nothing, when the clipboard holds no block of the
    // parameter tree.
    bool pasteIntoSlot (ComparisonSlots& slots, int slot) const;

    // Whether a paste would find a block of the parameter tree.
    bool canPaste() const;

    Contents getContents() const;

private:
    mutable juce::CriticalSection lock;
    Contents contents;

    JUCE_DECLARE_NON_COPYABLE (StateClipboard)
};
