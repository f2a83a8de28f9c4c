/*
 * Shared meter arithmetic: lamp rectangles scaled and centred for a given size, one step of an
 * exponential follower, and the elapsed time between ticks read from UiClock.
 */
#include "ui/controls/MeterLamps.h"

#include "ui/common/UiClock.h"

#include <cmath>

void MeterLamps::layout (int width, int height, bool bottomUp, Column& left, Column& right)
{
    // A 1 px border on each side, hence the -2 here and the +1 offsets below.
    const auto h = (float)juce::jmax (height - 2, 0), w = (float)juce::jmax (width - 2, 0);

    // 15 lamps of 17 and 14 gaps of 1.5 make the design height of 276; a shorter meter scales down.
    const auto s = juce::jmin (h / 276.0f, 1.0f);
    const auto d = 17.0f * s, gap = 1.5f * s;
    // Two lamps and one gap are centred across the width. For example, with s = 1 and w = 98,
    // leftX = (98 - 35.5) / 2 + 1 = 32.25 and rightX = 50.75.
    const auto leftX = (w - (2.0f * d + gap)) / 2.0f + 1.0f;
    const auto rightX = leftX + d + gap;
    const auto y0 = (h - (14.0f * gap + 15.0f * d)) / 2.0f + 1.0f;
    const auto pitch = d + gap;

    for (int i = 0; i < count; ++i)
    {
        const auto row = bottomUp ? 14 - i : i;
        const auto y = y0 + (float)row * pitch;
        left[(size_t)i] = {leftX, y, d, d};
        right[(size_t)i] = {rightX, y, d, d};
    }
}

float MeterLamps::smoothTowards (float current, float target, float tau, float dt)
{
    // k = 1 - e^(-dt/tau). For example, dt 0.033 s and tau 0.25 s give k ≈ 0.124, moving about an
    // eighth of the way.
    const auto k = tau <= 0.0f ? 1.0f : 1.0f - std::exp (-dt / tau);
    return current + (target - current) * k;
}

double MeterLamps::secondsSince (juce::uint32& lastMs)
{
    const auto now = UiClock::now();
    // Unsigned subtraction wraps, so a clock rollover still yields the short true interval. The 1
    // µs floor keeps dt positive.
    const auto dt = (double)(juce::uint32) (now - lastMs) * 0.001;
    lastMs = now;
    return juce::jmax (dt, 1.0e-6);
}
