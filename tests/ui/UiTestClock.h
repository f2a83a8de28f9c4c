#pragma once

#include "ui/common/UiClock.h"

// Holds the editor's animation clock at a time the test sets, for the life of the object.
struct ScopedUiTestClock
{
    explicit ScopedUiTestClock (juce::uint32 start)
    {
        set (start);
        previous = UiClock::source.exchange (&read);
    }
    ~ScopedUiTestClock() { UiClock::source = previous; }

    static void set (juce::uint32 ms) { current() = ms; }
    static void advance (juce::uint32 ms) { current() += ms; }

private:
    static juce::uint32& current()
    {
        static juce::uint32 ms = 0;
        return ms;
    }

    static juce::uint32 read() { return current(); }

    UiClock::Source previous;
};
