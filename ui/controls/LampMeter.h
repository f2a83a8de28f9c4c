#pragma once

#include "ui/common/UiTicker.h"
#include "ui/controls/BlockWatch.h"
#include "ui/controls/MeterLamps.h"
#include "ui/controls/MeterSource.h"

#include <juce_gui_basics/juce_gui_basics.h>

// What the level and reduction meters share: the source they read, the shown value and lit
// lamps per channel, the two lamp columns and their painting. Ticked for its whole life; it
// repaints only when a lamp changes.
class LampMeter : public juce::Component, public TamUiTicker::Client
{
public:
    ~LampMeter() override;

    juce::uint32 getMaskLeft() const noexcept { return maskLeft; }
    juce::uint32 getMaskRight() const noexcept { return maskRight; }
    float getShownLeft() const noexcept { return shownLeft; }
    float getShownRight() const noexcept { return shownRight; }
    const MeterLamps::Column& getLeftLamps() const noexcept { return leftLamps; }
    const MeterLamps::Column& getRightLamps() const noexcept { return rightLamps; }

    void paint (juce::Graphics& g) override;
    void resized() override;

protected:
    LampMeter (const MeterSource& meterSource, bool lampZeroAtBottom, float restingDb);

    // Stores the lamps to show, repainting only when one changed.
    void showLamps (juce::uint32 left, juce::uint32 right);

    // True while the source counts blocks and none has come for a while: its readings are what
    // the last block left, and the meter shows silence instead.
    bool blocksStopped();

    virtual juce::Colour lampColour (int lamp, bool lit) const = 0;

    const MeterSource& source;
    float shownLeft, shownRight;
    juce::uint32 lastTickMs;
    juce::uint32 maskLeft = 0, maskRight = 0;

private:
    bool bottomUp;
    MeterLamps::Column leftLamps, rightLamps;
    BlockWatch blockWatch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LampMeter)
};
