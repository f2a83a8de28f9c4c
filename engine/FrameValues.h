#pragma once

// What the block frame reads from the parameters and editor settings once per block.
struct BlockValues
{
    float inGain = 1.0f, outGain = 1.0f, ceilingGain = 1.0f;
    float releaseCoef = 0.0f;

    bool hpfEnabled = false, lpfEnabled = false;
    float hpfCutoff = 10.0f, lpfCutoff = 20000.0f; // already limited below Nyquist

    bool warmOn = false, claraOn = false, trafoOn = false, tubeOn = false, gritOn = false, fxOn = false;
    bool vintage = false;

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
    float modeAverage = 0.0f;

    float gritAttack = 0.0f, gritRelease = 0.0f;

    bool dualMonoMoving = false;
    float dualMonoFirst = 0.0f;

    bool safetyLimiterActive = false;

    bool inputFiltersOn = true;
    bool hpfMoving = false, lpfMoving = false;

    // The Vintage branches are skipped while the mode sits at Modern for the whole chunk.
    bool isPureModern (float mode) const { return mode <= 1.0e-5f && ! modeMoving; }
};

// What one block gathers for the meters: per channel the output peak and the smallest gain each
// reducing stage applied.
struct BlockMeters
{
    float peak[2] { 0.0f, 0.0f };
    float safetyGain[2] { 1.0f, 1.0f };
    float gritGain[2] { 1.0f, 1.0f };
    float clampGain[2] { 1.0f, 1.0f };

    bool inputActive = false;
    bool nonFiniteOutput = false;
};
