#pragma once

#include "ui/controls/LampMeter.h"

// The stereo gain-reduction meter: two columns of 15 lamps lit from the top down by the total
// reduction of the clamp, safety limiter and Grit. It works on every second tick; more reduction
// shows at once, less returns with a 0.075 s time constant. A reading that stays within 0.05 dB
// for 0.12 s is taken as stale (processing has stopped) and shown returning to 0 dB.
class QuarnGRBar : public LampMeter
{
public:
    // The reduction at which each lamp lights, dB, top lamp first.
    static constexpr MeterLamps::Thresholds thresholdsDb{0.5f,  1.0f,  2.0f,  3.0f,  4.0f,  5.0f,  6.0f, 8.0f,
                                                         10.0f, 12.0f, 14.0f, 16.0f, 18.0f, 20.0f, 24.0f};

    explicit QuarnGRBar (const MeterSource& meterSource);
    ~QuarnGRBar() override;

    // reductionDb is 0 or negative.
    static juce::uint32 computeGrMask (float reductionDb, juce::uint32 previous, float onMargin, float offMargin);

    void tick() override;

protected:
    juce::Colour lampColour (int lamp, bool lit) const override;

private:
    // The value a channel's lamps head for: its reading, or 0 dB once the reading has gone stale.
    float targetFor (float reading, float& lastRaw, float& steadySeconds, float dt) const;

    int tickCount = 0;
    float releaseSeconds = 0.075f;
    float lastRawLeft = 0.0f, lastRawRight = 0.0f;
    float steadySecondsLeft = 0.0f, steadySecondsRight = 0.0f;
    float deadBandDb = 0.05f;
    float holdSeconds = 0.12f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuarnGRBar)
};
