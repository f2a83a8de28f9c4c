#pragma once

// Grit: a fast compressor with a level detector shared by both channels.
struct GritStage
{
    void reset()
    {
        gritLevelEnv = 0.0f;
        gritGain = 1.0f;
    }

    float gritLevelEnv = 0.0f;
    float gritGain = 1.0f;
};
