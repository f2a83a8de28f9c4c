#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// A writer stalled half-way, made on purpose: while one of these lives, the next flush of a file
// to disk in this process (a writer's fsync, after its bytes and before its commit) first runs the
// step with that file, once. Flushes the step itself makes go straight through.
class DuringNextFlush
{
public:
    using Step = std::function<void (const juce::File& flushed)>;

    explicit DuringNextFlush (Step step);
    ~DuringNextFlush();

    bool ran() const;

    JUCE_DECLARE_NON_COPYABLE (DuringNextFlush)
};
