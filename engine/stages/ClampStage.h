#pragma once

// Clamp: the limiter and clipper at the ceiling, linked or per channel.
struct ClampStage
{
    void reset() { clampEnvLinked = clampEnvL = clampEnvR = 1.0f; }

    float clampEnvLinked = 1.0f;
    float clampEnvL = 1.0f, clampEnvR = 1.0f;
};
