/*
 * Runs one sample of every channel in place through the whole chain. The order is input gain, the
 * optional input filters, then per channel warm, clara, trafo and tube. After those come grit and
 * clamp, which couple the channels, then per channel fx and output gain, and last the safety
 * limiter. Each stage blends from the sample toward its output by its ramp amount, and is skipped
 * when that amount is at most 1e-4. The mode ramp m crossfades Modern (0) and Vintage (1) forms,
 * and the pureModern flag skips the Vintage maths. Stages report reductions by lowering the Gains
 * minimums.
 */
#include "ReferenceChain.h"
#include "ReferenceCurves.h"

// The stages of one sample, in the chain's order, each in its plainest form.

using namespace ReferenceCurves;

void ReferenceChain::processSample (float* x, int channels, int i, const Block& block, const Chunk& chunk, Gains& gains)
{
    const auto s = (size_t)i;

    // Tested before the input gain, so it reflects the raw input.
    if (!gains.inputActive && (std::abs (x[0]) > 1.0e-6f || (channels > 1 && std::abs (x[1]) > 1.0e-6f)))
        gains.inputActive = true;

    for (int c = 0; c < channels; ++c)
        x[c] = x[c] * rampInGain[s];

    // Filter type 1 bypasses the input filters entirely, so their state does not advance
    // meanwhile.
    if (block.filterType != 1)
    {
        // Coefficients are set again only while a cutoff ramp moves within the chunk; otherwise
        // the last ones stay.
        if (chunk.hpfMoving || chunk.lpfMoving)
            setInputFilterCutoffs (rampHpfCutoff[s], rampLpfCutoff[s], channels);
        for (int c = 0; c < channels; ++c)
            x[c] = inputFilters (c, x[c], i);
    }

    const auto m = rampMode[s];
    // Requires mode at zero and not moving in this chunk, so a ramp that passes through zero still
    // runs the Vintage paths.
    const auto pureModern = m <= 1.0e-5f && !chunk.modeMoving;

    float a = 0.0f, b = 0.0f;
    // One LFO value per sample, shared by both channels.
    if (chunk.trafoActive)
    {
        a = trafoLfoA.processSample (0.0f);
        b = trafoLfoB.processSample (0.0f);
    }

    for (int c = 0; c < channels; ++c)
    {
        if (rampWarm[s] > 1.0e-4f)
            x[c] = warm (c, x[c], rampWarm[s], m);
        if (rampClara[s] > 1.0e-4f)
            x[c] = clara (c, x[c], rampClara[s], m, pureModern);
        if (chunk.trafoActive)
            x[c] = trafo (c, x[c], rampTrafo[s], m, pureModern, a, b);
        if (rampTube[s] > 1.0e-4f)
            x[c] = tube (x[c], rampTube[s], m, pureModern, chunk);
    }

    // Called once for all channels, because grit derives one level from both.
    if (rampGrit[s] > 1.0e-4f)
        grit (x, channels, i, chunk, gains);

    clamp (x, channels, i, block, chunk, gains);

    for (int c = 0; c < channels; ++c)
    {
        if (rampFx[s] > 1.0e-4f)
            x[c] = fx (c, x[c], rampFx[s], m, pureModern);
        x[c] = x[c] * rampOutGain[s];
    }

    if (chunk.safetyActive && rampSafeOn[s] > 1.0e-4f)
        safety (x, channels, i, chunk, gains);
}

float ReferenceChain::inputFilters (int c, float x, int i)
{
    // The filters always run, keeping their state current even when switched off, and the on-ramp
    // crossfades between the dry and the filtered sample.
    x = x + rampHpfOn[(size_t)i] * (inputHighPass[c].processSample (0, x) - x);
    return x + rampLpfOn[(size_t)i] * (inputLowPass[c].processSample (0, x) - x);
}

float ReferenceChain::warm (int c, float x, float w, float m)
{
    // Vintage is shelf, bell and low-pass in series, Modern is the high-pass alone; both run on
    // every call, m blends them and w blends the result against the dry sample.
    const auto v = warmLowPass[c].processSingleSampleRaw (
        warmBell[c].processSingleSampleRaw (warmShelf[c].processSingleSampleRaw (x)));
    const auto modern = warmHighPass[c].processSingleSampleRaw (x);
    return x + w * (modern + m * (v - modern) - x);
}

float ReferenceChain::clara (int c, float x, float amount, float m, bool pureModern)
{
    // Both bells run on each call so bell B's state stays current while only Modern is heard.
    auto a = claraBellA[c].processSample (x);
    const auto b = claraBellB[c].processSample (x);
    if (!pureModern)
        a = a + m * (b - a);
    return x + amount * (a - x);
}

float ReferenceChain::trafo (int c, float x, float t, float m, bool pureModern, float a, float b)
{
    // The shelf runs before the amount check, so its state follows the input even when trafo
    // contributes nothing.
    const auto s = trafoShelf[c].processSample (x);
    if (t <= 1.0e-4f)
        return x;

    // LFO a moves the level by up to ±2 % and b moves the tanh drive between 1.2 and 1.4; 40 % of
    // the saturation is blended in.
    const auto f = s * (1.0f + 0.02f * a);
    auto y = f + (std::tanh ((1.3f + 0.1f * b) * f) - f) * 0.4f;

    if (!pureModern)
    {
        const auto g = s * (1.0f + 0.04f * a);
        // With b = 0 the Vintage drive is 1.3·1.35·1.55 ≈ 2.72.
        const auto v = std::max ((1.3f + 0.2f * b) * 1.35f * 1.55f, 1.0e-6f);
        y = y + m * (g + (rationalTanh (g * v) / v - g) * 0.75f - y);
    }
    return x + t * (y - x);
}

float ReferenceChain::tube (float x, float u, float m, bool pureModern, const Chunk& chunk) const
{
    const auto e = std::abs (x);
    // The windows are taken from the input level, so samples below tubeLo pass unchanged and the
    // Modern amount is at most 0.8·u.
    const auto a = 0.8f * u * tubeWindow (e, chunk.tubeLo[0], chunk.tubeHi[0], chunk.tubeScale[0]);
    const auto modernDrive = chunk.tubeDrive[0];
    const auto p = a > 1.0e-4f ? x + a * (std::tanh (modernDrive * x) / modernDrive * tubeMakeupGain - x) : x;

    if (pureModern)
        return p;

    const auto b = u * tubeWindow (e, chunk.tubeLo[1], chunk.tubeHi[1], chunk.tubeScale[1]);
    const auto vintageDrive = chunk.tubeDrive[1];
    const auto v = b > 1.0e-4f ? x + b * (rationalTanh (vintageDrive * x) / vintageDrive * tubeMakeupGain - x) : x;
    return p + m * (v - p);
}

void ReferenceChain::grit (float* x, int channels, int i, const Chunk& chunk, Gains& gains)
{
    const auto s = (size_t)i;
    const auto k = rampGrit[s], m = rampMode[s], ceiling = rampClipCeiling[s];

    float a[2];
    for (int c = 0; c < channels; ++c)
    {
        // The pre-shape runs only above m = 0.001. It lifts a sample by the factor 1 + amount·(1 -
        // r²), and this lift fades out as r goes from 0.55 to 0.98 of the ceiling.
        const auto p = m > 0.001f ? gritPreShape (x[c], ceiling, 0.15f * m) : x[c];
        a[c] = gritAsymSaturation (p, m);
    }

    // Stereo level is 15 % of the mid plus 85 % of the larger peak; samples 0.4 and -0.4 give
    // 0.34.
    const auto level =
        channels > 1 ? 0.15f * std::abs ((a[0] + a[1]) / 2.0f) + 0.85f * std::max (std::abs (a[0]), std::abs (a[1]))
                     : std::abs (a[0]);
    const auto g = computeGritGain (level, ceiling, m, chunk.gritAttack, chunk.gritRelease);
    // Only 65 % (Modern) to 80 % (Vintage) of the computed reduction is applied, and the meter
    // scales it further by the grit amount k.
    const auto depth = clampf (1.0f + (0.65f + 0.15f * m) * (g - 1.0f), 1.0e-6f, 1.0f);
    const auto meter = clampf (1.0f + k * (depth - 1.0f), 1.0e-6f, 1.0f);

    for (int c = 0; c < channels; ++c)
    {
        gains.grit[c] = std::min (gains.grit[c], meter);
        const auto y = gritTopSaturation (a[c] * depth, ceiling, m);
        x[c] = x[c] + k * (y - x[c]);
    }
}

float ReferenceChain::computeGritGain (float level, float ceiling, float m, float attack, float release)
{
    level = std::max (level, 1.0e-12f);
    // Attack weight while the level rises, release while it falls; each coefficient is the weight
    // kept from the old value.
    const auto c = level > gritLevelEnv ? attack : release;
    gritLevelEnv = (1.0f - c) * level + c * gritLevelEnv;

    const auto levelDb = std::max (20.0f * std::log10 (std::max (gritLevelEnv, 1.0e-12f)), -100.0f);
    const auto ceilingDb = std::max (20.0f * std::log10 (std::max (ceiling, 1.0e-12f)), -100.0f);
    const auto width = 4.0f + 2.0f * m;
    // The threshold sits 2 + m dB under the ceiling, and the reduction is at most the knee width.
    // With m = 0, a 0 dB ceiling and a 0 dB envelope, v = 2 reaches the knee's top and gives 2/2 -
    // 2 = -1 dB, a target of about 0.891.
    const auto reduction =
        clampf (kneeGainReductionDb (levelDb, ceilingDb - (2.0f + m), 2.0f + 0.35f * m, width), -width, 0.0f);
    const auto target = dbToGain (reduction);

    // A second smoother on the gain itself, taking the attack weight when the gain must fall.
    const auto g = gritGain > target ? attack : release;
    gritGain = (1.0f - g) * target + g * gritGain;
    return clampf (gritGain, 1.0e-6f, 1.0f);
}

void ReferenceChain::clamp (float* x, int channels, int i, const Block& block, const Chunk& chunk, Gains& gains)
{
    const auto s = (size_t)i;
    const auto threshold = rampLimiterThreshold[s], ceiling = rampClipCeiling[s];
    const auto release = releaseCoefRamping ? rampReleaseCoef[s] : releaseCoefValue;
    const auto k = rampGrit[s];
    const auto shape = std::min (std::max (block.clipShape, 0), 2);

    // Grit pulls the chosen clip shape toward the widest knee; at k = 1 the shape is always 2.
    const auto clip = [&] (float q)
    {
        const auto a = clipToCeiling (q, ceiling, shape);
        const auto b = clipToCeiling (q, ceiling, 2);
        return a + k * (b - a);
    };

    // Mono uses only the linked envelope.
    if (channels == 1)
    {
        followPeak (clampEnvLinked, std::abs (x[0]), threshold, release);
        const auto out = clip (x[0] * clampEnvLinked);
        // The meter takes the lower of the envelope and the actual in/out ratio, so clipping
        // counts as reduction too.
        gains.clamp[0] = std::min ({gains.clamp[0], clampEnvLinked, gainRatio (x[0], out)});
        x[0] = out;
        return;
    }

    float out[2], envelope[2];
    limitPair (
        x, chunk, i, {clampEnvLinked, clampEnvL, clampEnvR}, threshold, release,
        [&] (float v, float e) { return clip (v * e); }, out, envelope);

    for (int c = 0; c < 2; ++c)
    {
        gains.clamp[c] = std::min ({gains.clamp[c], envelope[c], gainRatio (x[c], out[c])});
        x[c] = out[c];
    }
}

// A stereo sample through a limiter's link table: the chunk's Dual Mono state decides which
// envelopes the sample updates and how the linked and per-channel results blend.
template <typename Limit>
void ReferenceChain::limitPair (const float* x, const Chunk& chunk, int i, Envelopes envelopes, float threshold,
                                float release, Limit&& limit, float* out, float* envelope)
{
    // While Dual Mono moves, the blend follows the ramp per sample; otherwise the chunk's first
    // value holds.
    const auto d = chunk.dualMonoMoving ? rampDualMono[(size_t)i] : chunk.dualMonoFirst;
    // Linked is skipped only when Dual Mono is fully on and the per-channel envelopes only when
    // fully off; a skipped envelope keeps its last value.
    const auto useLinked = chunk.dualMonoMoving || chunk.dualMonoFirst < 0.9999f;
    const auto useDual = chunk.dualMonoMoving || chunk.dualMonoFirst > 1.0e-4f;
    auto& linked = envelopes.linked;

    if (useLinked)
        followPeak (linked, std::max (std::abs (x[0]), std::abs (x[1])), threshold, release);
    if (useDual)
    {
        followPeak (envelopes.left, std::abs (x[0]), threshold, release);
        followPeak (envelopes.right, std::abs (x[1]), threshold, release);
    }

    const float own[2]{envelopes.left, envelopes.right};
    for (int c = 0; c < 2; ++c)
    {
        if (!useDual)
        {
            out[c] = limit (x[c], linked);
            envelope[c] = linked;
        }
        else if (!useLinked)
        {
            out[c] = limit (x[c], own[c]);
            envelope[c] = own[c];
        }
        else
        {
            const auto fromLinked = limit (x[c], linked);
            // Both the output and the reported envelope blend from linked toward per-channel by d.
            out[c] = fromLinked + d * (limit (x[c], own[c]) - fromLinked);
            envelope[c] = linked + d * (own[c] - linked);
        }
    }
}

float ReferenceChain::fx (int c, float x, float f, float m, bool pureModern)
{
    auto a = fxLowPassA[c].processSample (fxHighPassA[c].processSample (x));
    const auto b = fxLowPassB[c].processSample (fxHighPassB[c].processSample (x));
    // In Vintage, band B gets a further 35 % of rationalTanh saturation at drive 1.8 before m
    // blends it in.
    if (!pureModern)
        a = a + m * (b + (rationalTanh (1.8f * b) / 1.8f - b) * 0.35f - a);
    return x + f * (a - x);
}

void ReferenceChain::safety (float* x, int channels, int i, const Chunk& chunk, Gains& gains)
{
    const auto s = (size_t)i;
    const auto release = safeCoefRamping ? rampSafeCoef[s] : safeCoefValue;
    const auto on = rampSafeOn[s];
    // A hard clamp at safeLimitCeiling, slightly above the threshold the envelope aims for.
    const auto limit = [] (float v, float e) { return clampf (v * e, -safeLimitCeiling, safeLimitCeiling); };

    float limited[2];

    if (channels == 1)
    {
        // Mono steps safeEnvL, not the linked envelope.
        followPeak (safeEnvL, std::abs (x[0]), safeLimitThreshold, release);
        limited[0] = limit (x[0], safeEnvL);
    }
    else
    {
        float envelope[2];
        limitPair (x, chunk, i, {safeEnvLinked, safeEnvL, safeEnvR}, safeLimitThreshold, release, limit, limited,
                   envelope);
    }

    for (int c = 0; c < channels; ++c)
    {
        const auto before = x[c];
        // The safety on-ramp crossfades toward the limited sample, and the meter compares against
        // the sample before safety.
        x[c] = x[c] + on * (limited[c] - x[c]);
        gains.safety[c] = std::min (gains.safety[c], gainRatio (before, x[c]));
    }
}
