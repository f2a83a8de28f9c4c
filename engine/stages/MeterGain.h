#pragma once

#include <algorithm>
#include <cmath>

// Lowers a stage's block meter value to the gain it applied to one sample, the output-to-input
// magnitude ratio clamped to [1e-6, 1] (1 for a silent input): min(value, that ratio),
// dividing only for the samples that actually lower it.
inline void lowerMeterGain (float& value, float in, float out) noexcept
{
    const auto absIn = std::abs (in);
    const auto absOut = std::abs (out);

    if (absIn > 1.0e-20f && absOut < value * absIn)
        value = std::min (value, std::max (absOut / absIn, 1.0e-6f));
}
