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
    hadFocus = false;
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
    const auto elapsed = juce::Time::getMillisecondCounter() - startMs;
    if (target == nullptr || latestClaim != this || !target->isShowing() || elapsed > (juce::uint32)claimMs)
    {
        release();
        return;
    }

    if (target->hasKeyboardFocus (false))
    {
        hadFocus = true;
        return;
    }

    auto* peer = target->getPeer();
    if (hadFocus && peer != nullptr && peer->isFocused())
    {
        release();
        return;
    }

    // Without the system's focus this asks for it as well. Once the field has had the keys, a
    // window left without the focus after asking means the user went to another window: the claim
    // ends there rather than fight for it.
    target->grabKeyboardFocus();
    if (hadFocus && peer != nullptr && !peer->isFocused())
        release();
}
