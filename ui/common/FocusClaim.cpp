#include "ui/common/FocusClaim.h"

namespace
{
// The field that asked last wins: an older claim gives way.
const FocusClaim* latestClaim = nullptr;
} // namespace

FocusClaim::~FocusClaim()
{
    release();
}

void FocusClaim::claim (juce::Component& target)
{
    wanted = &target;
    latestClaim = this;
    startMs = juce::Time::getMillisecondCounter();
    target.grabKeyboardFocus();
    startTimer (checkMs);
    timerCallback();
}

void FocusClaim::release()
{
    stopTimer();
    wanted = nullptr;
    if (latestClaim == this)
        latestClaim = nullptr;
}

void FocusClaim::timerCallback()
{
    auto* target = wanted.getComponent();
    const auto now = juce::Time::getMillisecondCounter();
    if (target == nullptr || latestClaim != this || !target->isShowing() || now - startMs > (juce::uint32)giveUpMs)
    {
        release();
        return;
    }

    // From here JUCE keeps it: a window that loses the focus gives it back to the component.
    if (target->hasKeyboardFocus (false))
    {
        release();
        return;
    }

    // Only while the window has the system's focus: before that the request is dropped again.
    if (auto* peer = target->getPeer(); peer != nullptr && peer->isFocused())
        target->grabKeyboardFocus();
}
