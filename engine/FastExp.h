#pragma once

#include <cstdint>
#include <cstring>

// e^y for y in [-87, 88], within three float roundings of std::exp, in plain arithmetic (no
// library call, no branch), so a loop over it can run four samples at once. y = k ln 2 + r with
// an integer k and |r| <= ln 2 / 2; e^r from its Taylor series to r^7 (the remainder is below
// 1e-8 there), 2^k put straight into the exponent bits.
inline float fastExp (float y) noexcept
{
    constexpr float roundingShift = 12582912.0f; // 1.5 x 2^23: adding it rounds to an integer
    const auto k = (y * 1.44269504f + roundingShift) - roundingShift;

    // ln 2 in two parts, the first with few enough bits that k times it is exact.
    const auto r = (y - k * 0.693145752f) - k * 1.42860677e-6f;

    const auto p =
        1.0f +
        r * (1.0f +
             r * (0.5f + r * (1.0f / 6.0f +
                              r * (1.0f / 24.0f + r * (1.0f / 120.0f + r * (1.0f / 720.0f + r * (1.0f / 5040.0f)))))));

    const auto exponent = (std::int32_t)k + 127;
    const auto bits = (std::uint32_t)exponent << 23;
    float scale;
    std::memcpy (&scale, &bits, sizeof (scale));
    return p * scale;
}
