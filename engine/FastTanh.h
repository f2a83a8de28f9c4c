#pragma once

#include "engine/FastExp.h"

#include <algorithm>
#include <cmath>

// The hyperbolic tangent within two float roundings of std::tanh at a fraction of its cost.
// Below 1 a [7/6] Padé form (exact to far below float precision there), written as x plus a
// small correction so its rounding stays small; above 1 the exponential form, where the
// subtraction no longer loses precision.
inline float fastTanh (float x) noexcept
{
    const auto magnitude = std::abs (x);

    if (magnitude < 1.0f)
    {
        const auto x2 = x * x;
        const auto denominator = 135135.0f + x2 * (62370.0f + x2 * (3150.0f + 28.0f * x2));
        return x + x * x2 * (-45045.0f - x2 * (2772.0f + 27.0f * x2)) / denominator;
    }

    const auto t = 1.0f - 2.0f / (std::exp (2.0f * magnitude) + 1.0f);
    return x < 0.0f ? -t : t;
}

// The same two forms for loops the compiler runs four samples at once: both are worked out and
// one chosen, without a branch or a library call (fastExp for std::exp). The Padé side is
// fastTanh's bit for bit; from a magnitude of 9 on both give exactly +-1, so the exponential's
// argument is capped at 20 and cannot overflow.
inline float fastTanhWithoutBranch (float x) noexcept
{
    const auto magnitude = std::abs (x);

    const auto inner = std::min (std::max (x, -1.0f), 1.0f);
    const auto x2 = inner * inner;
    const auto denominator = 135135.0f + x2 * (62370.0f + x2 * (3150.0f + 28.0f * x2));
    const auto pade = inner + inner * x2 * (-45045.0f - x2 * (2772.0f + 27.0f * x2)) / denominator;

    const auto t = 1.0f - 2.0f / (fastExp (2.0f * std::min (20.0f, magnitude)) + 1.0f);
    const auto outer = x < 0.0f ? -t : t;

    return magnitude < 1.0f ? pade : outer;
}
