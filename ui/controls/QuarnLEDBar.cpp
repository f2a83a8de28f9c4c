/*
 * Output level lamps counted from the bottom, resting at floorDb. Every tick reads each channel's
 * peak and clamps it between floorDb and +6 dB. The shown level jumps up to new peaks and decays
 * otherwise. The shown levels then become lamp masks with hysteresis.
 */
#include "ui/controls/QuarnLEDBar.h"

#include "ui/look/UiPalette.h"

QuarnLEDBar::QuarnLEDBar (const MeterSource& meterSource)
    : LampMeter (meterSource, true, floorDb)
{
}

QuarnLEDBar::~QuarnLEDBar() = default;

juce::uint32 QuarnLEDBar::computeLedMask (float levelDb, juce::uint32 previous, float onMargin, float offMargin)
{
    juce::uint32 mask = 0;

    for (int i = 0; i < MeterLamps::count; ++i)
    {
        const auto threshold = thresholdsDb[(size_t)i];
        const auto wasLit = (previous >> i) & 1u;

        // A lamp lights at threshold + onMargin and stays lit down to threshold - offMargin. The
        // top lamp (-0.5 dB) lights at -0.2 dB and goes out below -0.8 dB.
        if (levelDb >= threshold + onMargin - MeterLamps::switchTolerance ||
            (wasLit && levelDb >= threshold - offMargin - MeterLamps::switchTolerance))
            mask |= 1u << i;
    }

    return mask;
}

juce::Colour QuarnLEDBar::lampColour (int lamp, bool lit) const
{
    if (!lit)
        return UiPalette::controlFill;

    // Lamp 14, the top, is the clip colour; lamps 11 to 13 (-10, -7 and -3 dB) warn.
    if (lamp >= 14)
        return UiPalette::ledClip;

    return lamp >= 11 ? UiPalette::ledWarn : UiPalette::ledNormal;
}

void QuarnLEDBar::tick()
{
    const auto stopped = blocksStopped();
    const auto peakOf = [this, stopped] (int channel)
    {
        // Stopped blocks read as the floor, so a halted processor's last peak does not stay lit.
        return stopped ? floorDb
                       : juce::jlimit (floorDb, 6.0f, MeterLamps::finiteOr (source.outputPeakDb (channel), floorDb));
    };
    const auto left = peakOf (0);
    const auto right = source.numOutputChannels() > 1 ? peakOf (1) : left;
    const auto dt = (float)MeterLamps::secondsSince (lastTickMs);

    // Peaks show at once and fall back slowly, so a short one stays readable.
    for (auto [shown, reading] : {std::pair (&shownLeft, left), std::pair (&shownRight, right)})
        *shown = reading > *shown ? reading : MeterLamps::smoothTowards (*shown, reading, decaySeconds, dt);

    showLamps (computeLedMask (shownLeft, maskLeft, 0.3f, 0.3f), computeLedMask (shownRight, maskRight, 0.3f, 0.3f));
}
