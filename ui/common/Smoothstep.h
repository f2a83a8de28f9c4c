#pragma once

// The easing of the editor's hover and colour animations. Callers clamp x to 0..1 first.
inline float smoothstep (float x) noexcept
{
    return x * x * (3.0f - 2.0f * x);
}
