#pragma once

#include "ui/controls/LampMeter.h"

// The stereo output level meter: two columns of 15 lamps lit from the bottom up by the output
// peak in dBFS. The reading rises at once and falls with a 0.25 s time constant; each lamp
// switches with 0.3 dB of hysteresis. A mono output shows its one channel on both sides.
class QuarnLEDBar : public LampMeter
{
public:
    // The level at which each lamp lights, dBFS, bottom lamp first.
    // Silence, the processor's floor, and what a reading that is not a number counts as.
    static constexpr float floorDb = -100.0f;

    static constexpr MeterLamps::Thresholds thresholdsDb{-65.0f, -50.0f, -45.0f, -40.0f, -35.0f, -30.0f, -26.0f, -22.0f,
                                                         -18.0f, -15.0f, -12.0f, -10.0f, -7.0f,  -3.0f,  -0.5f};

    explicit QuarnLEDBar (const MeterSource& meterSource);
    ~QuarnLEDBar() override;

    static juce::uint32 computeLedMask (float levelDb, juce::uint32 previous, float onMargin, float offMargin);

    void tick() override;

protected:
    juce::Colour lampColour (int lamp, bool lit) const override;

private:
    float decaySeconds = 0.25f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuarnLEDBar)
};
