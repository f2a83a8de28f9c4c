#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>

// Finds and silences NaN and infinite samples. The scan is branch-free so that it costs next
// to nothing on normal audio; only a block that holds such a sample pays for the repair.
namespace NonFiniteGuard
{
inline bool isNonFinite (float x)
{
    std::uint32_t bits;
    std::memcpy (&bits, &x, sizeof (bits));
    return (bits & 0x7f800000u) == 0x7f800000u;
}

inline bool containsNonFinite (const float* data, int numSamples)
{
    std::uint32_t found = 0;

    for (int i = 0; i < numSamples; ++i)
    {
        std::uint32_t bits;
        std::memcpy (&bits, data + i, sizeof (bits));
        found |= (std::uint32_t) ((bits & 0x7f800000u) == 0x7f800000u);
    }

    return found != 0;
}

// Returns whether anything was replaced.
inline bool replaceWithSilence (float* data, int numSamples)
{
    if (!containsNonFinite (data, numSamples))
        return false;

    for (int i = 0; i < numSamples; ++i)
        if (isNonFinite (data[i]))
            data[i] = 0.0f;

    return true;
}

// A parameter as the engine reads it. A host may automate a parameter with NaN or an
// infinity (the VST3 wrapper passes any value on); the engine then goes on with the last
// finite value it read instead of letting it reach a gain, a cutoff or a coefficient.
class LastFinite
{
public:
    void attach (const std::atomic<float>* source) noexcept
    {
        raw = source;
        last = 0.0f;
        read();
    }

    float read() noexcept
    {
        const auto value = raw->load();
        if (!isNonFinite (value))
            last = value;

        return last;
    }

private:
    const std::atomic<float>* raw = nullptr;
    float last = 0.0f;
};
} // namespace NonFiniteGuard
