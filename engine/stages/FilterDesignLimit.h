#pragma once

#include <algorithm>

// Fixed filter designs stay below Nyquist at low sample rates, limited as the input filters are;
// from 44.1 kHz up no design frequency reaches the limit.
inline double limitDesignFrequency (double frequency, double sampleRate) noexcept
{
    return std::min (frequency, std::max (0.49 * sampleRate, 1.0));
}
