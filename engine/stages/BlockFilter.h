#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>

// Sub-block scratch for stages that run their filters over a stretch of samples at a time, which
// keeps coefficients and state in registers instead of a call per sample.
namespace BlockFilter
{
constexpr int scratchLength = 256;
using Scratch = std::array<float, (size_t)scratchLength>;

// A stage's filters may run a whole chunk at once only when its amount stays above the guard
// for every sample (a linear ramp's two ends bound it).
inline bool runsThroughout (const float* ramp, int count, float threshold) noexcept
{
    return ramp[0] > threshold && ramp[count - 1] > threshold;
}
} // namespace BlockFilter
