#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

namespace TamDialog
{
inline bool systemKeyDown (int keyCode)
{
    return juce::KeyPress::isKeyCurrentlyDown (keyCode);
}

// Tells a press of one key that was meant for a dialog from one that reached it on its way to
// something else: the key was already down when the dialog opened (held, or auto-repeating), or
// it is the second half of a quick double press whose first half opened the dialog. A dialog that
// confirms on Return must not be confirmed by the Return that asked it. Message thread only.
class FreshKeyGate
{
public:
    explicit FreshKeyGate (int keyCode);

    // Whether a press of the key now counts. Every press is asked about, repeats included.
    bool accepts() const;

    // Called on every change of the keys held down: the key let go once, its next press is new.
    void keysChanged();

    // The system's key state; tests replace it to hold a key down.
    using KeyDownQuery = bool (*) (int keyCode);
    static inline std::atomic<KeyDownQuery> isKeyDown{&systemKeyDown};

private:
    int keyCode;
    bool heldSinceOpen;
    juce::uint32 openedAtMs;
};
} // namespace TamDialog
