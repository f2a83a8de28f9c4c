#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstring>

// One smoothed control value per sample of the current chunk. A value that stands still is
// written only when it changes or a chunk needs more of it than the last fill wrote, so a
// small host block does not rewrite every ramp each time.
class Ramp
{
public:
    void allocate (int length)
    {
        data.free();
        data.allocate ((size_t)length, true);
        constantLength = 0;
    }

    // Makes the first count samples hold value; returns whether anything had to be written.
    bool fill (float value, int count) noexcept
    {
        // Compared bit for bit, so a zero of the other sign is written too.
        if (count <= constantLength && std::memcmp (&value, &constantValue, sizeof (float)) == 0)
            return false;

        juce::FloatVectorOperations::fill (data.get(), value, count);
        constantValue = value;
        constantLength = count;
        return true;
    }

    // For writing sample by sample.
    float* write() noexcept
    {
        constantLength = 0;
        return data.get();
    }

    const float* get() const noexcept { return data.get(); }
    operator const float*() const noexcept { return data.get(); }

private:
    juce::HeapBlock<float> data;
    float constantValue = 0.0f;
    int constantLength = 0;
};
