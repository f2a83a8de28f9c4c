#pragma once

#include "engine/stages/Biquad.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>

// Four second-order sections side by side, say two designs on two channels, each computing
// exactly what the framework's per-sample filter computes. One vector step advances all four, so
// their recursions overlap instead of each waiting on its own previous sample.
class BiquadLanes
{
public:
    using Vector = juce::dsp::SIMDRegister<float>;
    static constexpr int numLanes = 4;
    static_assert ((int)Vector::SIMDNumElements >= numLanes);

    // Lanes 0 and 1 take design a (left, right), lanes 2 and 3 design b.
    void setDesigns (const juce::dsp::IIR::Coefficients<float>& a, const juce::dsp::IIR::Coefficients<float>& b)
    {
        jassert (a.getFilterOrder() == 2 && b.getFilterOrder() == 2);
        setDesigns (a.getRawCoefficients(), b.getRawCoefficients());
    }

    // The same from the five normalised coefficients of each design: b0 b1 b2 a1 a2.
    void setDesigns (const float* a, const float* b)
    {
        for (int lane = 0; lane < numLanes; ++lane)
            for (int k = 0; k < 5; ++k)
                coefficients[k][lane] = (lane < 2 ? a : b)[k];

        reset();
    }

    void reset() noexcept
    {
        std::fill (std::begin (s1), std::end (s1), 0.0f);
        std::fill (std::begin (s2), std::end (s2), 0.0f);
    }

    // One sample through one lane alone.
    float processSample (int lane, float x) noexcept
    {
        const Biquad::Coefficients<float> c{coefficients[0][lane], coefficients[1][lane], coefficients[2][lane],
                                            coefficients[3][lane], coefficients[4][lane]};
        return Biquad::step (x, c, s1[lane], s2[lane]);
    }

    // A block runs between begin and end, with the state held in registers meanwhile; each
    // output goes through the rule (the framework's older filter snaps outputs near zero).
    template <typename OutputRule = Biquad::KeepOutput>
    struct Block
    {
        explicit Block (BiquadLanes& owner) noexcept
            : lanes (owner)
            , c{load (owner.coefficients[0]), load (owner.coefficients[1]), load (owner.coefficients[2]),
                load (owner.coefficients[3]), load (owner.coefficients[4])}
            , v1 (load (owner.s1))
            , v2 (load (owner.s2))
        {
        }

        ~Block()
        {
            v1.copyToRawArray (lanes.s1);
            v2.copyToRawArray (lanes.s2);
        }

        Vector step (Vector input) noexcept { return Biquad::step<OutputRule> (input, c, v1, v2); }

        BiquadLanes& lanes;
        const Biquad::Coefficients<Vector> c;
        Vector v1, v2;

        JUCE_DECLARE_NON_COPYABLE (Block)
    };

    // Lanes 0 to 3 gathered from four values, and scattered back.
    static Vector gather (float l0, float l1, float l2, float l3) noexcept
    {
        alignas (Vector) float values[Vector::SIMDNumElements]{l0, l1, l2, l3};
        return Vector::fromRawArray (values);
    }

    struct Lanes
    {
        alignas (Vector) float value[Vector::SIMDNumElements];
    };

    static Lanes scatter (Vector v) noexcept
    {
        Lanes lanes;
        v.copyToRawArray (lanes.value);
        return lanes;
    }

    // A mono bus leaves the right-channel lanes (1 and 3) as they were.
    struct RightLanes
    {
        float s1[2], s2[2];
    };

    RightLanes rightLanes() const noexcept { return {{s1[1], s1[3]}, {s2[1], s2[3]}}; }

    void restore (const RightLanes& saved) noexcept
    {
        s1[1] = saved.s1[0];
        s1[3] = saved.s1[1];
        s2[1] = saved.s2[0];
        s2[3] = saved.s2[1];
    }

private:
    static Vector load (const float* values) noexcept { return Vector::fromRawArray (values); }

    alignas (Vector) float coefficients[5][Vector::SIMDNumElements]{};
    alignas (Vector) float s1[Vector::SIMDNumElements]{};
    alignas (Vector) float s2[Vector::SIMDNumElements]{};
};
