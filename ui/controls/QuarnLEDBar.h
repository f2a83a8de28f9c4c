#pragma once

#include "ui/common/UiTicker.h"
#include "ui/controls/MeterLamps.h"
#include "ui/controls/MeterSource.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The stereo output level meter: two columns of 15 lamps lit from the bottom up by the output
// peak in dBFS. The reading rises at once and falls with a 0.25 s time constant; each lamp
// switches with 0.3 dB of hysteresis, and the meter repaints only when a lamp changes. A mono
// output shows its one channel on both sides.
class QuarnLEDBar : public juce::Component, public TamUiTicker::Client
{
public:
    // The level at which each lamp lights, dBFS, bottom lamp first.
    static constexpr MeterLamps::Thresholds thresholdsDb{-65.0f, -50.0f, -45.0f, -40.0f, -35.0f, -30.0f, -26.0f, -22.0f,
                                                         -18.0f, -15.0f, -12.0f, -10.0f, -7.0f,  -3.0f,  -0.5f};

    explicit QuarnLEDBar (const MeterSource& source);
    ~QuarnLEDBar() override;

    static juce::uint32 computeLedMask (float levelDb, juce::uint32 previous, float onMargin, float offMargin);
    static juce::Colour litColour (int lamp);

    juce::uint32 getMaskLeft() const noexcept { return maskLeft; }
    juce::uint32 getMaskRight() const noexcept { return maskRight; }
    float getShownLeft() const noexcept { return shownLeft; }
    float getShownRight() const noexcept { return shownRight; }
    const MeterLamps::Column& getLeftLamps() const noexcept { return leftLamps; }
    const MeterLamps::Column& getRightLamps() const noexcept { return rightLamps; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void tick() override;

private:
    const MeterSource& source;
    float shownLeft = -100.0f, shownRight = -100.0f;
    juce::uint32 lastTickMs = 0;
    juce::uint32 maskLeft = 0, maskRight = 0;
    float decaySeconds = 0.25f;
    MeterLamps::Column leftLamps, rightLamps;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuarnLEDBar)
};
