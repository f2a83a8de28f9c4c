#pragma once

#include <type_traits>

// One chunk of the chain as every stage sees it: the processed channels (written in place), the
// chunk length and the mode ramp with its pure-Modern test.
struct StageChunk
{
    float* const* channels = nullptr; // numChannels pointers, each count samples
    int numChannels = 0;              // 1 or 2
    int count = 0;
    const float* mode = nullptr; // 0 Modern .. 1 Vintage, per sample
    bool modeMoving = false;

    // The Vintage branches are skipped only while the mode stands still at Modern.
    bool isPureModern (int i) const noexcept { return !modeMoving && mode[i] <= 1.0e-5f; }
};

// Runs step on every sample of a chunk in turn, as step (channels, x, i): x holds sample i of each
// channel and is written back after the step, channels is the channel count as a compile-time
// constant (std::integral_constant<int, 1 or 2>).
template <typename Step>
void forEachFrame (const StageChunk& chunk, Step&& step) noexcept
{
    if (chunk.numChannels < 2)
    {
        for (int i = 0; i < chunk.count; ++i)
            step (std::integral_constant<int, 1>{}, chunk.channels[0] + i, i);
        return;
    }

    auto* left = chunk.channels[0];
    auto* right = chunk.channels[1];

    for (int i = 0; i < chunk.count; ++i)
    {
        float x[2]{left[i], right[i]};
        step (std::integral_constant<int, 2>{}, x, i);
        left[i] = x[0];
        right[i] = x[1];
    }
}

// Whether a stretch of a chunk computes the Vintage branches: never while the mode stands still at
// Modern, always while it moves or stands elsewhere, else sample by sample (the mode then stands
// still, so a sample is pure Modern when its mode value is at or below 1e-5).
enum class Voicing
{
    modern,
    vintage,
    perSample
};

inline Voicing voicingOf (const StageChunk& chunk, int start, int count) noexcept
{
    const auto first = chunk.isPureModern (start), last = chunk.isPureModern (start + count - 1);

    if (first && last)
        return Voicing::modern;

    return !first && !last ? Voicing::vintage : Voicing::perSample;
}

// A switch ramp only glides toward one target inside a chunk, so its two ends bound it.
inline bool rampExceeds (const float* ramp, int count, float threshold) noexcept
{
    return ramp[0] > threshold || ramp[count - 1] > threshold;
}
