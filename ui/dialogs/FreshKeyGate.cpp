#include "ui/dialogs/FreshKeyGate.h"

#include "ui/common/UiClock.h"

namespace TamDialog
{
FreshKeyGate::FreshKeyGate (int code)
    : keyCode (code)
    , heldSinceOpen (isKeyDown.load() (code))
    , openedAtMs (UiClock::now())
{
}

bool FreshKeyGate::accepts() const
{
    // A second press within the time that makes two clicks a double click belongs to the first.
    const auto sinceOpen = UiClock::now() - openedAtMs;
    return !heldSinceOpen && sinceOpen >= (juce::uint32)juce::MouseEvent::getDoubleClickTimeout();
}

void FreshKeyGate::keysChanged()
{
    if (heldSinceOpen && !isKeyDown.load() (keyCode))
        heldSinceOpen = false;
}
} // namespace TamDialog
