#pragma once

#include <cmath>

// How the clamp and the safety limiter combine their linked and per-channel envelopes in one
// chunk: one of them alone, or a blend by the Dual Mono ramp (fixed or gliding).
struct StereoLink
{
    enum class Case
    {
        linkedOnly,
        dualOnly,
        fixedBlend,
        movingBlend
    };

    static StereoLink forChunk (const float* dualMono, int count) noexcept
    {
        StereoLink link;
        link.dualMono = dualMono;
        link.first = dualMono[0];

        if (count >= 2 && std::abs (dualMono[count - 1] - dualMono[0]) > 1.0e-6f)
            link.linkCase = Case::movingBlend;
        else if (link.first <= 1.0e-4f)
            link.linkCase = Case::linkedOnly;
        else if (link.first >= 0.9999f)
            link.linkCase = Case::dualOnly;
        else
            link.linkCase = Case::fixedBlend;

        return link;
    }

    bool usesLinked() const noexcept { return linkCase != Case::dualOnly; }
    bool usesDual() const noexcept { return linkCase != Case::linkedOnly; }

    // The blend amount toward the per-channel result at sample i (for the two blend cases).
    float amount (int i) const noexcept { return linkCase == Case::movingBlend ? dualMono[i] : first; }

    const float* dualMono = nullptr;
    float first = 0.0f;
    Case linkCase = Case::linkedOnly;
};
