#pragma once

// The final safety limiter that keeps the output under full scale.
struct SafetyLimiter
{
    void reset() { safeEnvL = safeEnvR = safeEnvLinked = 1.0f; }

    float safeEnvL = 1.0f, safeEnvR = 1.0f;
    float safeEnvLinked = 1.0f;
};
