#pragma once

// Tube: level-windowed saturation.
struct TubeStage
{
    void prepare (double sampleRate) {}

    float tubeDrive = 0.6f;
    float tubeWindowCentreDb = -12.0f;
    float tubeWindowHalfWidthDb = 6.0f;
    float tubeMakeupGain = 1.0f;
};
