#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

// Tells a block that comes after the host stopped sending blocks (its transport stopped without
// monitoring, or it paused processing) from the next block of a running stream: no block for
// three block lengths, and at least half a second, as the wrapper also counts a stopped
// transport. Times are millisecond-counter values; their differences are taken unsigned, so the
// counter's wrap-around is no gap.
class BlockGap
{
public:
    static constexpr juce::uint32 shortestGapMs = 500;

    // Prepared: the stream starts now, with blocks of about this length to come.
    void restart (juce::uint32 nowMs, int blockSize, double sampleRate) noexcept
    {
        rate = std::max (sampleRate, 1.0);
        lastBlockMs = nowMs;
        lastBlockLengthMs = lengthMs (blockSize);
    }

    // A block of numSamples starts now: whether no block came for a gap before it.
    bool startsAfterGap (juce::uint32 nowMs, int numSamples) noexcept
    {
        const auto gap = nowMs - lastBlockMs > std::max (shortestGapMs, 3 * lastBlockLengthMs);
        lastBlockMs = nowMs;
        lastBlockLengthMs = lengthMs (numSamples);
        return gap;
    }

private:
    juce::uint32 lengthMs (int numSamples) const noexcept
    {
        // Held far below the counter's range, so three of them cannot wrap.
        return (juce::uint32)std::ceil (std::min (1000.0 * std::max (numSamples, 0) / rate, 1.0e8));
    }

    double rate = 44100.0;
    juce::uint32 lastBlockMs = 0, lastBlockLengthMs = 0;
};
