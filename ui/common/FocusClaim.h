#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Gives a component the keyboard focus and keeps it there while its window settles. JUCE drops a
// request made while the window lacks the system's focus, and a click-to-focus window manager
// takes the focus away around every click, to the host's window, and does not always give it back.
// For a short while the claim asks again whenever the component lacks the focus: for the window's
// focus too when the window has none. It ends early when the component, once focused, loses the
// focus to another component of its focused window (a deliberate move) or stays without the
// system's focus after asking for it again (the user went to another window), when another claim
// is made, or when the component is gone or hidden. Message thread only.
class FocusClaim : private juce::Timer
{
public:
    static constexpr int checkMs = 20;
    static constexpr int claimMs = 1000;

    ~FocusClaim() override;

    void claim (juce::Component& target);
    void release();
    bool isPending() const noexcept { return isTimerRunning(); }

private:
    void timerCallback() override;

    juce::Component::SafePointer<juce::Component> wanted;
    juce::uint32 startMs = 0;
    bool hadFocus = false;
};
