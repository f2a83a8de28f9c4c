/*
 * Maps the release knob and the two filter knobs between normalised travel and values, and writes
 * and reads their texts. Release bends at 150 ms: linear below, square-law above. Each filter
 * keeps a 2% off zone, the HPF at the bottom and the LPF at the top, and lays a shared
 * linear-then-logarithmic curve over the rest. Each ToNormalised function rounds to whole hertz
 * before inverting its FromNormalised partner, and the snap and text functions use the same
 * rounding and off values.
 */
#include "parameters/ValueMappings.h"

#include "parameters/NumberText.h"

#include <cmath>
#include <limits>

namespace ValueMappings
{
namespace
{
    constexpr float hpfPivot = 200.0f;
    constexpr float lpfPivot = 2000.0f;
    constexpr float offZone = 0.02f;
    constexpr float minHz = 10.0f;
    constexpr float maxHz = 20000.0f;

    // The shared two-piece curve: t in 0..1 -> 10 Hz .. pivot (linear) .. 20 kHz (logarithmic).
    float curveFromT (float t, float pivot)
    {
        // Below half travel the rise is linear; for example, t = 0.25 with pivot 200 gives 10 +
        // 0.5 * 190 = 105 Hz.
        if (t <= 0.5f)
            return minHz + 2.0f * t * (pivot - minHz);

        // Above half travel it grows geometrically from the pivot to 20 kHz; with pivot 200, t =
        // 0.75 gives 200 * 100^0.5 = 2000 Hz.
        return (float)((double)pivot * std::pow ((double)maxHz / (double)pivot, 2.0 * ((double)t - 0.5)));
    }

    float logPosition (float r, float pivot)
    {
        // The pivot gives 0 and 20 kHz gives 1; callers place this in the upper half of the curve.
        return (float)(std::log ((double)r / (double)pivot) / std::log ((double)maxHz / (double)pivot));
    }

    float linearPosition (float r, float pivot)
    {
        // The result is already scaled into the working travel: 10 Hz gives 0 and the pivot gives
        // 0.98 / 2 = 0.49.
        return (r - minHz) / std::max (pivot - minHz, 0.0001f) * (1.0f - offZone) * 0.5f;
    }

    bool isOffText (const juce::String& trimmed)
    {
        return trimmed.equalsIgnoreCase ("off");
    }
} // namespace

float releaseFromNormalised (float x)
{
    // Travel below 0 gives 1 ms, and travel above 1 is held at 1.
    if (x < 0.0f)
        return 1.0f;

    x = std::min (x, 1.0f);

    if (x <= 0.5f)
        return 1.0f + 2.0f * x * 149.0f;

    const auto u = 2.0f * (x - 0.5f);
    // For example, x = 0.75 gives u = 0.5 and 150 + 1850 * 0.25 = 612.5 ms.
    return 150.0f + 1850.0f * u * u;
}

float releaseToNormalised (float v)
{
    if (v < 1.0f)
        return 0.0f;

    v = std::min (v, 2000.0f);

    if (v <= 150.0f)
        return (v - 1.0f) / 149.0f * 0.5f;

    // Undoes the square: 612.5 ms gives sqrt(0.25) = 0.5, hence 0.75.
    return 0.5f + 0.5f * std::sqrt ((v - 150.0f) / 1850.0f);
}

float hpfFromNormalised (float x)
{
    x = juce::jlimit (0.0f, 1.0f, x);

    // The travel past the off zone is stretched back to t = 0..1.
    if (x <= offZone)
        return hpfOffValue;

    return curveFromT ((x - offZone) / (1.0f - offZone), hpfPivot);
}

float hpfToNormalised (float v)
{
    // Rounding comes first, so 9.6 Hz counts as 10 and 9.4 Hz as off.
    auto r = std::round (v);

    if (r < minHz)
        return 0.0f;

    // The lowest frequency sits exactly on the edge of the off zone, which reads back as off;
    // nudge it just inside the working range so 10 Hz stays 10 Hz.
    if (juce::exactlyEqual (r, minHz))
        return std::nextafter (offZone, 1.0f);

    r = std::min (r, maxHz);

    // For example, 105 Hz gives 0.02 + 95 / 190 * 0.49 = 0.265, which hpfFromNormalised turns back
    // into 105.
    if (r <= hpfPivot)
        return offZone + linearPosition (r, hpfPivot);

    const auto t = logPosition (r, hpfPivot);
    // For example, 2000 Hz gives t = 0.5, so 0.75 * 0.98 + 0.02 = 0.755.
    return juce::jlimit (offZone, 1.0f, (0.5f * t + 0.5f) * (1.0f - offZone) + offZone);
}

float snapHpfValue (float v)
{
    const auto r = std::round (v);
    // Anything rounding below 10 Hz is off, and anything above 20 kHz is held at 20 kHz.
    return r < minHz ? hpfOffValue : std::min (r, maxHz);
}

float lpfFromNormalised (float x)
{
    x = juce::jlimit (0.0f, 1.0f, x);

    // The top 2% of travel is off; 0..0.98 is stretched to t = 0..1.
    if (x >= 1.0f - offZone)
        return lpfOffValue;

    return curveFromT (x / (1.0f - offZone), lpfPivot);
}

float lpfToNormalised (float v)
{
    auto r = std::round (v);

    // Only values rounding above 20 kHz reach the off end; values below 10 Hz are held at 10 Hz,
    // position 0.
    if (r > maxHz)
        return 1.0f;

    r = juce::jlimit (minHz, maxHz, r);

    if (r <= lpfPivot)
        return linearPosition (r, lpfPivot);

    // The highest frequency sits exactly on the edge of the off zone, which reads back as off;
    // nudge it just inside the working range so 20000 Hz stays 20000 Hz.
    if (juce::exactlyEqual (r, maxHz))
        return std::nextafter (1.0f - offZone, 0.0f);

    const auto t = logPosition (r, lpfPivot);
    return juce::jlimit (0.0f, 1.0f - offZone, (0.5f * t + 0.5f) * (1.0f - offZone));
}

float snapLpfValue (float v)
{
    const auto r = std::round (v);
    return r > maxHz ? lpfOffValue : juce::jlimit (minHz, maxHz, r);
}

float numberFromText (const juce::String& text)
{
    // Because the mark is settled first, "1.000,5 dB" gives 1000.5.
    const auto number = NumberText::leadingNumber (NumberText::withDecimalPoint (text));
    if (!number.has_value())
        return std::numeric_limits<float>::quiet_NaN();

    constexpr auto largest = (double)std::numeric_limits<float>::max();
    // A double beyond the float range, such as "1e300", is held at the largest float instead of
    // becoming infinite.
    return (float)juce::jlimit (-largest, largest, *number);
}

juce::String hpfValueToText (float v, int)
{
    // Rounding matches snapHpfValue's off point: 9.4 shows "OFF" and 9.6 shows "10".
    return std::round (v) < minHz ? juce::String ("OFF") : juce::String (juce::roundToInt (v));
}

float hpfTextToValue (const juce::String& text)
{
    const auto trimmed = text.trim();
    if (isOffText (trimmed))
        return hpfOffValue;

    const auto number = numberFromText (trimmed);
    // NaN passes through so a refused text stays refused; "5" snaps to off and "25000" to 20000.
    return std::isnan (number) ? number : snapHpfValue (number);
}

juce::String lpfValueToText (float v, int)
{
    return std::round (v) > maxHz ? juce::String ("OFF") : juce::String (juce::roundToInt (v));
}

float lpfTextToValue (const juce::String& text)
{
    const auto trimmed = text.trim();
    if (isOffText (trimmed))
        return lpfOffValue;

    const auto number = numberFromText (trimmed);
    // Here "25000" snaps to off (20001) and "5" to 10 Hz.
    return std::isnan (number) ? number : snapLpfValue (number);
}
} // namespace ValueMappings
