#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

// The millisecond counter the change-tracking deadlines and the gaps between the host's blocks
// are measured on. Tests swap the source to step the clock by hand, across the counter's
// wrap-around included.
namespace MillisecondClock
{
using Source = juce::uint32 (*)();

inline juce::uint32 systemCounter()
{
    return juce::Time::getMillisecondCounter();
}

inline std::atomic<Source> source{&systemCounter};

inline juce::uint32 now()
{
    return source.load (std::memory_order_relaxed)();
}

// Deadlines lie at most this far ahead of the counter, so a deadline and the counter can be
// compared across the wrap-around: the deadline is ahead only while the unsigned distance
// from now to it is between 1 and this span.
inline constexpr juce::uint32 longestWindowMs = 10000;

inline bool isBefore (juce::uint32 time, juce::uint32 deadline)
{
    return deadline - time - 1u < longestWindowMs;
}
} // namespace MillisecondClock
