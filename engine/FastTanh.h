#pragma once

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
