/*
 * Copies one comparison slot's record into a process-wide clipboard and pastes it back into either
 * slot. The clipboard's lock guards only the stored record. Copying reads the slot before taking
 * the lock, and only then stores the result. Pasting and canPaste take a copy under the lock and
 * call the slots after releasing it.
 */
#include "state/StateClipboard.h"

#include "state/StateNames.h"
#include "state/UnicodeText.h"

StateClipboard& StateClipboard::getInstance()
{
    static StateClipboard clipboard;
    return clipboard;
}

StateClipboard::StateClipboard (Contents initialContents)
    : contents (std::move (initialContents))
{
}

bool StateClipboard::copyFromSlot (ComparisonSlots& slots, int slot)
{
    Contents taken;
    // Any index is clamped to the two slots, so -1 reads slot 0 and 5 reads slot 1. On failure
    // nothing is locked or stored, and the clipboard keeps its old record.
    if (!slots.getSlotContents (juce::jlimit (0, 1, slot), taken))
        return false;

    // Never empty once written: a paste names the slot after it.
    taken.presetPath = UnicodeText::trimAsciiBlanks (taken.presetPath);
    if (taken.presetPath.isEmpty())
        taken.presetPath = StateNames::defaultPresetName;

    const juce::ScopedLock sl (lock);
    contents = std::move (taken);
    return true;
}

bool StateClipboard::pasteIntoSlot (ComparisonSlots& slots, int slot) const
{
    const auto record = getContents();

    // The slots refuse an empty or foreign block before they change anything.
    return slots.pasteIntoSlot (juce::jlimit (0, 1, slot), record.stateBlock, record.presetPath, record.dirty,
                                record.hasBaseline, record.baseline);
}

bool StateClipboard::canPaste() const
{
    juce::MemoryBlock block;
    {
        const juce::ScopedLock sl (lock);
        // Copied out so that the compatibility check runs after the lock is released.
        block = contents.stateBlock;
    }

    return ComparisonSlots::isCompatibleStateBlock (block);
}

StateClipboard::Contents StateClipboard::getContents() const
{
    const juce::ScopedLock sl (lock);
    return contents;
}
