#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Gives a component the keyboard focus, and asks again until it has it.
// JUCE drops a request made while the window lacks the system's focus, and a click-to-focus window
// manager takes the focus away and back around every click; the window's focus-in then restores the
// component focused before. The claim asks again whenever the window has the focus and something
// else of the window holds it, until the component has the focus, another claim is made, or the
// component is gone or hidden. Message thread only.
class FocusClaim : private juce::Timer
{
public:
    static constexpr int checkMs = 20;
    // A window that never gets the focus back does not keep the claim running.
    static constexpr int giveUpMs = 3000;

    ~FocusClaim() override;

    void claim (juce::Component& target);
    void release();
    bool isPending() const noexcept { return isTimerRunning(); }

private:
    void timerCallback() override;

    juce::Component::SafePointer<juce::Component> wanted;
    juce::uint32 startMs = 0;
};
