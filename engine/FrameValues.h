#pragma once

#include "engine/SwitchParameters.h"

// What the block frame reads from the parameters and editor settings once per block.
struct BlockValues
{
    float inGain = 1.0f, outGain = 1.0f, ceilingGain = 1.0f;
    float releaseCoef = 0.0f;

    bool hpfEnabled = false, lpfEnabled = false;
    float hpfCutoff = 10.0f, lpfCutoff = 20000.0f; // already limited below Nyquist

    bool switchOn[SwitchParameters::count]{}; // the mode's row is on for Vintage

    int limiterMode = 1; // 0 Off, 1 Safe, 2 Aggro
    int linkMode = 0;    // 0 Stereo, else Dual Mono
    int clipShape = 0;   // clamped to 0..2 where it is used
    int filterType = 0;  // 0 input filters run, 1 they are left out

    bool bypass = false;
};

// What the frame derives once per chunk from the chunk's ramps, for the stages' guards.
struct ChunkValues
{
    bool modeMoving = false;
    bool safetyLimiterActive = false;

    bool inputFiltersOn = true;
    bool hpfMoving = false, lpfMoving = false;
};

// What one block gathers for the meters: per channel the output peak and the smallest gain each
// reducing stage applied.
struct BlockMeters
{
    float peak[2]{0.0f, 0.0f};
    float safetyGain[2]{1.0f, 1.0f};
    float gritGain[2]{1.0f, 1.0f};
    float clampGain[2]{1.0f, 1.0f};

    bool inputActive = false;
};
