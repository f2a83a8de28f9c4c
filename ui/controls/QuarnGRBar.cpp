/*
 * Gain-reduction lamps counted from the top, resting at 0 dB. Every second tick reads each
 * channel's reduction and clamps it to 0 dB or below. A reading that has stopped moving is
 * replaced with 0 dB. Deeper reduction is shown at once, while lesser reduction relaxes with
 * smoothing. Each shown value then becomes a lamp mask with hysteresis.
 */
#include "ui/controls/QuarnGRBar.h"

#include "ui/look/UiPalette.h"

QuarnGRBar::QuarnGRBar (const MeterSource& meterSource)
    : LampMeter (meterSource, false, 0.0f)
{
}

QuarnGRBar::~QuarnGRBar() = default;

juce::uint32 QuarnGRBar::computeGrMask (float reductionDb, juce::uint32 previous, float onMargin, float offMargin)
{
    juce::uint32 mask = 0;

    for (int i = 0; i < MeterLamps::count; ++i)
    {
        const auto threshold = thresholdsDb[(size_t)i];
        const auto wasLit = (previous >> i) & 1u;

        // Thresholds are positive and readings negative. A lamp lights once reduction passes
        // -threshold by onMargin and stays lit until it backs off past offMargin. For lamp 2 (2
        // dB) with 0.3 margins, it lights at -2.3 dB and goes out above -1.7 dB.
        if (reductionDb <= -threshold - onMargin + MeterLamps::switchTolerance ||
            (wasLit && reductionDb <= -threshold + offMargin + MeterLamps::switchTolerance))
            mask |= 1u << i;
    }

    return mask;
}

float QuarnGRBar::targetFor (float reading, float& lastRaw, float& steadySeconds, float dt) const
{
    // The steady time grows while each reading stays within deadBandDb of the last one and resets
    // otherwise. Once it reaches holdSeconds the target is 0 dB, even for a steady non-zero
    // reduction.
    steadySeconds = std::abs (reading - lastRaw) < deadBandDb ? steadySeconds + dt : 0.0f;
    lastRaw = reading;
    return steadySeconds >= holdSeconds ? 0.0f : reading;
}

void QuarnGRBar::tick()
{
    // Odd ticks return early. The dt below still spans the whole time since the last processed
    // tick.
    if (++tickCount % 2 != 0)
        return;

    const auto stopped = blocksStopped();
    const auto reading = [this, stopped] (int channel)
    { return stopped ? 0.0f : juce::jmin (MeterLamps::finiteOr (source.gainReductionDb (channel), 0.0f), 0.0f); };
    const auto left = reading (0);
    const auto right = source.numOutputChannels() > 1 ? reading (1) : left;
    const auto dt = (float)MeterLamps::secondsSince (lastTickMs);

    const auto targetLeft = targetFor (left, lastRawLeft, steadySecondsLeft, dt);
    const auto targetRight = targetFor (right, lastRawRight, steadySecondsRight, dt);

    for (auto [shown, target] : {std::pair (&shownLeft, targetLeft), std::pair (&shownRight, targetRight)})
        *shown = *shown > target ? target : MeterLamps::smoothTowards (*shown, target, releaseSeconds, dt);

    showLamps (computeGrMask (shownLeft, maskLeft, 0.3f, 0.3f), computeGrMask (shownRight, maskRight, 0.3f, 0.3f));
}

juce::Colour QuarnGRBar::lampColour (int, bool lit) const
{
    return lit ? UiPalette::accentPink : UiPalette::meterOff;
}
