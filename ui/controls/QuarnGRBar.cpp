#include "ui/controls/QuarnGRBar.h"

#include "ui/common/UiClock.h"
#include "ui/look/UiPalette.h"

QuarnGRBar::QuarnGRBar (const MeterSource& meterSource)
    : source (meterSource)
    , lastTickMs (UiClock::now())
{
    ticker->addClient (this);
}

QuarnGRBar::~QuarnGRBar() = default;

juce::uint32 QuarnGRBar::computeGrMask (float reductionDb, juce::uint32 previous, float onMargin, float offMargin)
{
    juce::uint32 mask = 0;

    for (int i = 0; i < MeterLamps::count; ++i)
    {
        const auto threshold = thresholdsDb[(size_t)i];
        const auto wasLit = (previous >> i) & 1u;

        if (reductionDb <= -threshold - onMargin + MeterLamps::switchTolerance ||
            (wasLit && reductionDb <= -threshold + offMargin + MeterLamps::switchTolerance))
            mask |= 1u << i;
    }

    return mask;
}

float QuarnGRBar::targetFor (float reading, float& lastRaw, float& steadySeconds, float dt) const
{
    steadySeconds = std::abs (reading - lastRaw) < deadBandDb ? steadySeconds + dt : 0.0f;
    lastRaw = reading;
    return steadySeconds >= holdSeconds ? 0.0f : reading;
}

void QuarnGRBar::tick()
{
    if (++tickCount % 2 != 0)
        return;

    const auto left = juce::jmin (source.gainReductionDb (0), 0.0f);
    const auto right = source.numOutputChannels() > 1 ? juce::jmin (source.gainReductionDb (1), 0.0f) : left;
    const auto dt = (float)MeterLamps::secondsSince (lastTickMs);

    const auto targetLeft = targetFor (left, lastRawLeft, steadySecondsLeft, dt);
    const auto targetRight = targetFor (right, lastRawRight, steadySecondsRight, dt);

    for (auto [shown, target] : {std::pair (&shownLeft, targetLeft), std::pair (&shownRight, targetRight)})
        *shown = *shown > target ? target : MeterLamps::smoothTowards (*shown, target, releaseSeconds, dt);

    const auto newLeft = computeGrMask (shownLeft, maskLeft, 0.3f, 0.3f);
    const auto newRight = computeGrMask (shownRight, maskRight, 0.3f, 0.3f);

    if (newLeft != maskLeft || newRight != maskRight)
    {
        maskLeft = newLeft;
        maskRight = newRight;
        repaint();
    }
}

void QuarnGRBar::resized()
{
    MeterLamps::layout (getWidth(), getHeight(), false, leftLamps, rightLamps);
}

void QuarnGRBar::paint (juce::Graphics& g)
{
    MeterLamps::paint (
        g, leftLamps, rightLamps, maskLeft, maskRight, [] (int) { return UiPalette::accentPink; }, UiPalette::meterOff);
}
