#pragma once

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
