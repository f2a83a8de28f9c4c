#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

// The millisecond counter every editor animation reads. Tests swap the source to step time by
// hand instead of sleeping. Values are compared as unsigned 32-bit differences, so the counter's
// wrap-around is harmless.
namespace UiClock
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

// Milliseconds from start to now as a fraction of the duration, clamped to 0..1.
inline float progress (juce::uint32 startMs, int durationMs)
{
    const auto elapsed = now() - startMs;
    return juce::jlimit (0.0f, 1.0f, (float)elapsed / (float)juce::jmax (durationMs, 1));
}
} // namespace UiClock
