#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The one biquad step of the chain: transposed direct form II with multiplies and adds kept
// apart, as the framework's filters compute it, for a plain float or a vector of lanes alike.
// The state is never snapped; the framework's older filter class snaps each output within 1e-8 of
// zero to zero, which the Warm stage's filters keep (SnapOutputToZero).
namespace Biquad
{
template <typename Value>
struct Coefficients
{
    Value b0, b1, b2, a1, a2;
};

struct KeepOutput
{
    template <typename Value>
    static void apply (Value&) noexcept
    {
    }
};

struct SnapOutputToZero
{
    static void apply (float& out) noexcept { JUCE_SNAP_TO_ZERO (out); }

    // Lane by lane the same: kept only when below -1e-8 or above 1e-8, else +0.
    template <typename Vector>
    static void apply (Vector& out) noexcept
    {
        out = out &
              (Vector::lessThan (out, Vector::expand (-1.0e-8f)) | Vector::greaterThan (out, Vector::expand (1.0e-8f)));
    }
};

template <typename OutputRule = KeepOutput, typename Value>
inline Value step (Value in, const Coefficients<Value>& c, Value& s1, Value& s2) noexcept
{
    auto out = c.b0 * in + s1;
    OutputRule::apply (out);
    s1 = c.b1 * in - c.a1 * out + s2;
    s2 = c.b2 * in - c.a2 * out;
    return out;
}
} // namespace Biquad
