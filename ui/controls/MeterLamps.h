#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cmath>

// The arithmetic of the two meters: two columns of 15 round lamps, scaled down to fit a short
// meter and centred, and the exponential smoothing of their readings.
namespace MeterLamps
{
constexpr int count = 15;
using Column = std::array<juce::Rectangle<float>, count>;
using Thresholds = std::array<float, count>;

// Slack on a lamp's switching points, so a level given to a tenth of a dB (-0.2, -11.7, -12.3)
// lands on the side it is meant to whatever float rounding does to threshold plus margin.
constexpr float switchTolerance = 1.0e-4f;

// Lamp rectangles for a meter of this size; lamp 0 at the bottom when bottomUp, else at the top.
void layout (int width, int height, bool bottomUp, Column& left, Column& right);

// A reading that is not a finite number (a processor that met NaN or silence as -inf) counts as
// the meter's floor, so it can neither stick in the shown value nor turn into NaN on the way down.
inline float finiteOr (float reading, float floor)
{
    return std::isfinite (reading) ? reading : floor;
}

// One step of a first-order follower with time constant tau; tau of 0 or less jumps.
float smoothTowards (float current, float target, float tau, float dt);

// Seconds between two readings of the editor's clock, never zero.
double secondsSince (juce::uint32& lastMs);
} // namespace MeterLamps
