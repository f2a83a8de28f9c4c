/*
 * Base of the two lamp meters. It registers with the ticker on construction, lays out both lamp
 * columns on resize, and paints each lamp from the per-channel bit masks that subclasses pass to
 * showLamps from their tick. Both shown values start at the given resting level.
 */
#include "ui/controls/LampMeter.h"

#include "ui/common/UiClock.h"

LampMeter::LampMeter (const MeterSource& meterSource, bool lampZeroAtBottom, float restingDb)
    : source (meterSource)
    , shownLeft (restingDb)
    , shownRight (restingDb)
    , lastTickMs (UiClock::now())
    , bottomUp (lampZeroAtBottom)
{
    ticker->addClient (this);
}

LampMeter::~LampMeter() = default;

void LampMeter::showLamps (juce::uint32 left, juce::uint32 right)
{
    // With both masks unchanged nothing repaints, so a steady meter costs no painting.
    if (left == maskLeft && right == maskRight)
        return;

    maskLeft = left;
    maskRight = right;
    repaint();
}

bool LampMeter::blocksStopped()
{
    const auto count = source.blocksProcessed();
    // A source that does not count blocks never counts as stopped.
    return count.has_value() && blockWatch.blocksStopped (*count, UiClock::now());
}

void LampMeter::resized()
{
    MeterLamps::layout (getWidth(), getHeight(), bottomUp, leftLamps, rightLamps);
}

void LampMeter::paint (juce::Graphics& g)
{
    for (const auto& [column, mask] : {std::pair (&leftLamps, maskLeft), std::pair (&rightLamps, maskRight)})
        for (int i = 0; i < MeterLamps::count; ++i)
        {
            // Bit i of a channel's mask lights lamp i. The subclass picks colours by lamp index.
            g.setColour (lampColour (i, ((mask >> i) & 1u) != 0));
            g.fillEllipse ((*column)[(size_t)i]);
        }
}
