/*
 * Tests the lamp meters: the level bar and the gain-reduction bar. The pure mask functions turn a
 * dB reading and the previous mask into lit lamps with hysteresis. The meters are then driven by
 * `tick()` against a test clock, which covers ballistics, mono sources, non-finite readings,
 * layout, paint colours and behaviour when the host stops sending blocks. `Published` stands in
 * for the processor's values. Each `tick()` is one ticker period, 16 ms as the expected decays
 * use. All meter readings come from what `Published` holds at that tick.
 */
#include "WidgetTestSupport.h"

#include "ui/controls/QuarnGRBar.h"
#include "ui/controls/QuarnLEDBar.h"
#include "ui/look/UiPalette.h"

#include <cmath>

namespace
{
using WidgetTest::tick;

// The processor's published values, written by the test as the audio thread would.
struct Published
{
    void setPeak (float left, float right) { peak[0] = left, peak[1] = right; }
    void setPeak (float both) { setPeak (both, both); }
    void setReduction (float left, float right) { reduction[0] = left, reduction[1] = right; }
    void setReduction (float both) { setReduction (both, both); }

    // Peak starts at the -100 dB floor and reduction at 0 dB, meaning no reduction, so a new meter
    // starts dark.
    PublishedMeterValues::Pair peak{-100.0f, -100.0f};
    PublishedMeterValues::Pair reduction{0.0f, 0.0f};
    // Read through the lambda, so a test can set mono before building a meter.
    int channels = 2;
    // The meters see later writes to `peak` and `reduction`, so the source reads these arrays
    // rather than copying them once.
    PublishedMeterValues source{peak, reduction, [this] { return channels; }};

    // The same values from a processor that counts its blocks.
    std::atomic<juce::uint32> blocks{0};
    // Tests increment `blocks` to stand for each audio block processed. A meter on this source can
    // then tell when blocks stop.
    PublishedMeterValues countingSource{peak, reduction, [this] { return channels; }, &blocks};
};

// Sets one bit per listed lamp: {0, 1, 2} gives 0b111.
juce::uint32 lamps (std::initializer_list<int> lit)
{
    juce::uint32 mask = 0;
    for (const auto i : lit)
        mask |= 1u << i;
    return mask;
}

// Lights the bottom n lamps: lowest(13) is 0x1FFF. n must stay below 32.
juce::uint32 lowest (int n)
{
    return (1u << n) - 1u;
}

// Level lamp thresholds in dBFS, bottom lamp first. For example, -3 dB lights lamps 0..12 (up to
// -7 dB) but not lamp 13, whose -3 dB threshold needs -2.7 dB, giving lowest(13). A reading of -40
// dB gives lowest(3).
constexpr float levelTable[]{-65, -50, -45, -40, -35, -30, -26, -22, -18, -15, -12, -10, -7, -3, -0.5f};
// Reduction thresholds as positive dB, lamp 0 first. A reading of -6 dB lights 0.5 through 5
// (lowest(6)), -10 dB lights up to 8 (lowest(8)) and -2.5 dB lights up to 2 (lowest(3)).
constexpr float reductionTable[]{0.5f, 1, 2, 3, 4, 5, 6, 8, 10, 12, 14, 16, 18, 20, 24};
} // namespace

TEST (QuarnLEDBar, eachLampLights0_3DbAboveItsThresholdAndGoesOut0_3DbBelow)
{
    for (int i = 0; i < 15; ++i)
    {
        const auto t = levelTable[i];
        const auto bit = 1u << i;
        // 0.31 and 0.29 sit just either side of the 0.3 dB margin. The first pair starts unlit;
        // the second starts with the lamp already lit.
        EXPECT_EQ (QuarnLEDBar::computeLedMask (t + 0.31f, 0, 0.3f, 0.3f) & bit, bit) << i;
        EXPECT_EQ (QuarnLEDBar::computeLedMask (t + 0.29f, 0, 0.3f, 0.3f) & bit, 0u) << i;
        EXPECT_EQ (QuarnLEDBar::computeLedMask (t - 0.29f, bit, 0.3f, 0.3f) & bit, bit) << i;
        EXPECT_EQ (QuarnLEDBar::computeLedMask (t - 0.31f, bit, 0.3f, 0.3f) & bit, 0u) << i;
    }
}

TEST (QuarnLEDBar, masksAtTheLevelsThatMatter)
{
    // Each case is level, previous mask, expected mask, and a label.
    const std::tuple<float, juce::uint32, juce::uint32, const char*> cases[]{
        {-100.0f, 0, 0, "silence"},
        {-0.2f, 0, lowest (15), "full scale lights every lamp"},
        {6.0f, 0, lowest (15), "over full scale"},
        {-12.0f, 0, lowest (10), "exactly at a threshold stays dark"},
        {-11.7f, 0, lowest (11), "0.3 dB above lights it"},
        {-12.3f, lowest (11), lowest (11), "lit stays lit down to 0.3 dB below"},
        {-12.4f, lowest (11), lowest (10), "and no further"},
        {-64.7f, 0, lowest (1), "the bottom lamp"},
    };

    for (const auto& [level, previous, expected, what] : cases)
        EXPECT_EQ (QuarnLEDBar::computeLedMask (level, previous, 0.3f, 0.3f), expected) << what;
}

TEST (QuarnGRBar, eachLampLights0_3DbPastItsThresholdAndGoesOut0_3DbShortOfIt)
{
    for (int i = 0; i < 15; ++i)
    {
        // Reduction readings are negative, so being past a lamp means being below minus its
        // threshold.
        const auto r = -reductionTable[i];
        const auto bit = 1u << i;
        EXPECT_EQ (QuarnGRBar::computeGrMask (r - 0.31f, 0, 0.3f, 0.3f) & bit, bit) << i;
        EXPECT_EQ (QuarnGRBar::computeGrMask (r - 0.29f, 0, 0.3f, 0.3f) & bit, 0u) << i;
        EXPECT_EQ (QuarnGRBar::computeGrMask (r + 0.29f, bit, 0.3f, 0.3f) & bit, bit) << i;
        EXPECT_EQ (QuarnGRBar::computeGrMask (r + 0.31f, bit, 0.3f, 0.3f) & bit, 0u) << i;
    }

    EXPECT_EQ (QuarnGRBar::computeGrMask (0.0f, 0, 0.3f, 0.3f), 0u);
    // At -3.0 the lamp at 3 dB is not yet 0.3 dB past, so only three lamps light; at -3.3 it joins
    // them.
    EXPECT_EQ (QuarnGRBar::computeGrMask (-3.0f, 0, 0.3f, 0.3f), lamps ({0, 1, 2}));
    EXPECT_EQ (QuarnGRBar::computeGrMask (-3.3f, 0, 0.3f, 0.3f), lamps ({0, 1, 2, 3}));
    EXPECT_EQ (QuarnGRBar::computeGrMask (-120.0f, 0, 0.3f, 0.3f), lowest (15));
}

TEST (QuarnLEDBar, risesAtOnceAndFallsWithA250MsTimeConstant)
{
    ScopedUiTestClock clock{100000};
    Published values;
    QuarnLEDBar meter (values.source);

    values.setPeak (0.0f);
    // A rise shows on the first tick without smoothing, and 0 dB lights every lamp.
    tick();
    EXPECT_FLOAT_EQ (meter.getShownLeft(), 0.0f);
    EXPECT_EQ (meter.getMaskLeft(), lowest (15));

    values.setPeak (-100.0f);
    for (int n = 1; n <= 20; ++n)
    {
        tick();
        // Falls toward the -100 dB floor by exp(-t / 0.25 s). After one tick it is -100 + 100 *
        // e^-0.064 ≈ -6.2, after two ≈ -12.0. After 16 ticks it is ≈ -64.1, still above the -65.3
        // dB point where lamp 0 goes out, and after 17 ticks ≈ -66.3, below it.
        const auto expected = -100.0f + 100.0f * std::exp (-0.016f * (float)n / 0.25f);
        EXPECT_NEAR (meter.getShownLeft(), expected, 1e-3f) << n << " ticks";
        EXPECT_EQ (meter.getShownRight(), meter.getShownLeft());

        // -10 dB is passed after about 26 ms, the bottom lamp (out below -65.3 dB) after about 0.26 s.
        if (n == 1)
        {
            EXPECT_GT (meter.getShownLeft(), -10.0f);
        }
        else if (n == 2)
        {
            EXPECT_LT (meter.getShownLeft(), -10.0f);
        }
        else if (n == 16)
        {
            EXPECT_EQ (meter.getMaskLeft(), lowest (1));
        }
        else if (n == 17)
        {
            EXPECT_EQ (meter.getMaskLeft(), 0u);
        }
    }

    values.setPeak (-20.0f);
    tick();
    EXPECT_FLOAT_EQ (meter.getShownLeft(), -20.0f) << "a new peak shows at once";
}

TEST (QuarnLEDBar, readsEachChannelAndShowsAMonoOutputOnBothSides)
{
    ScopedUiTestClock clock{100000};
    Published values;
    QuarnLEDBar stereo (values.source);

    values.setPeak (-3.0f, -40.0f);
    tick();
    // -3 dB lights 13 lamps, -40 dB lights 3.
    EXPECT_EQ (stereo.getMaskLeft(), lowest (13));
    EXPECT_EQ (stereo.getMaskRight(), lowest (3));

    Published monoValues;
    monoValues.channels = 1;
    QuarnLEDBar mono (monoValues.source);
    const std::pair<float, float> readings[]{{-3.0f, -60.0f}, {-30.0f, -3.0f}, {-100.0f, 0.0f}};

    for (const auto& [left, right] : readings)
    {
        monoValues.setPeak (left, right);
        // Thirty ticks per reading cover both rises and falls, and the two sides must match
        // throughout.
        for (int n = 0; n < 30; ++n)
        {
            tick();
            EXPECT_EQ (mono.getShownRight(), mono.getShownLeft());
            EXPECT_EQ (mono.getMaskRight(), mono.getMaskLeft());
        }
    }
}

TEST (QuarnLEDBar, clampsReadingsToMinus100AndPlus6Db)
{
    ScopedUiTestClock clock{100000};
    Published values;
    QuarnLEDBar meter (values.source);

    values.setPeak (20.0f, -300.0f);
    tick();
    // +20 dB shows as +6 and -300 dB as -100.
    EXPECT_FLOAT_EQ (meter.getShownLeft(), 6.0f);
    EXPECT_FLOAT_EQ (meter.getShownRight(), -100.0f);
}

// Readings that are not numbers, one channel at a time, each followed by a real reading: the meter
// counts them as its floor and follows the next one as from silence.
TEST (LampMeters, aReadingThatIsNotFiniteCountsAsTheFloorAndNeverSticks)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const struct
    {
        float reading;
        const char* name;
    } cases[]{{nan, "NaN"}, {inf, "+inf"}, {-inf, "-inf"}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ScopedUiTestClock clock{100000};
        Published values;
        QuarnLEDBar level (values.source);
        QuarnGRBar reduction (values.source);

        values.setPeak (-6.0f, -6.0f);
        values.setReduction (-6.0f, -6.0f);
        tick();
        tick();
        ASSERT_EQ (level.getMaskLeft(), lowest (13));
        ASSERT_EQ (reduction.getMaskLeft(), lowest (6));

        values.setPeak (c.reading, -6.0f);
        values.setReduction (c.reading, -6.0f);
        for (int i = 0; i < 40; ++i)
            tick();
        for (const auto shown : {level.getShownLeft(), reduction.getShownLeft()})
            EXPECT_TRUE (std::isfinite (shown)) << shown;
        EXPECT_EQ (level.getMaskLeft(), 0u) << "fallen to the floor";
        EXPECT_EQ (reduction.getMaskLeft(), 0u) << "released to no reduction";
        EXPECT_EQ (level.getMaskRight(), lowest (13)) << "the other channel is untouched";

        values.setPeak (-2.0f, -6.0f);
        values.setReduction (-12.5f, -6.0f);
        // Two ticks, because the reduction meter only works on every second tick. -2 dB lights 14
        // level lamps, and -12.5 dB passes 12.3 and lights 10 reduction lamps.
        tick();
        tick();
        EXPECT_EQ (level.getMaskLeft(), lowest (14)) << "the next real reading shows at once";
        EXPECT_EQ (reduction.getMaskLeft(), lowest (10));
    }
}

TEST (QuarnGRBar, worksOnEverySecondTickWithInstantAttack)
{
    ScopedUiTestClock clock{100000};
    Published values;
    QuarnGRBar meter (values.source);

    values.setReduction (-6.0f, -2.5f);
    // The first tick is an idle one, so nothing is shown yet.
    tick();
    EXPECT_FLOAT_EQ (meter.getShownLeft(), 0.0f);
    EXPECT_EQ (meter.getMaskLeft(), 0u);

    tick();
    EXPECT_FLOAT_EQ (meter.getShownLeft(), -6.0f);
    EXPECT_FLOAT_EQ (meter.getShownRight(), -2.5f);
    EXPECT_EQ (meter.getMaskLeft(), lowest (6));
    EXPECT_EQ (meter.getMaskRight(), lowest (3));

    values.setReduction (-8.0f, -2.5f);
    // The third tick is idle again, so the deeper -8 dB is not taken up.
    tick();
    EXPECT_FLOAT_EQ (meter.getShownLeft(), -6.0f) << "odd ticks do nothing";
}

TEST (QuarnGRBar, aSteadyReadingIsShownFor120MsThenReleasesWithA75MsTimeConstant)
{
    ScopedUiTestClock clock{100000};
    Published values;
    QuarnGRBar meter (values.source);

    values.setReduction (-6.0f);
    tick(), tick();
    ASSERT_FLOAT_EQ (meter.getShownLeft(), -6.0f);

    // Wobbles under 0.05 dB count as steady: the reading holds for four more working ticks.
    const float wobble[]{-6.04f, -6.0f, -5.97f, -6.01f};
    // Each of these readings is within 0.05 dB of -6, so the shown value and the six lamps hold.
    // Each step is one working tick of 32 ms.
    for (int n = 0; n < 3; ++n)
    {
        values.setReduction (wobble[n]);
        tick(), tick();
        EXPECT_LE (meter.getShownLeft(), -5.97f) << n;
        EXPECT_GE (meter.getShownLeft(), -6.04f) << n;
        EXPECT_EQ (meter.getMaskLeft(), lowest (6)) << n;
    }

    values.setReduction (wobble[3]);
    auto shown = meter.getShownLeft();
    for (int n = 1; n <= 8; ++n)
    {
        tick(), tick();
        // Past the hold, the reading decays toward 0 dB by e^(-0.032 / 0.075) ≈ 0.653 per working
        // tick. After 8 ticks, -6 has become about -0.2 dB, short of the 0.5 dB bottom lamp, so
        // the mask is empty.
        shown *= std::exp (-0.032f / 0.075f);
        EXPECT_NEAR (meter.getShownLeft(), shown, 1e-4f) << n << " working ticks into the release";
    }
    EXPECT_EQ (meter.getMaskLeft(), 0u);

    values.setReduction (-6.07f);
    tick(), tick();
    EXPECT_FLOAT_EQ (meter.getShownLeft(), -6.07f) << "a change past the dead band shows at once";
}

TEST (QuarnGRBar, releasesTowardALighterReadingWithA75MsTimeConstant)
{
    ScopedUiTestClock clock{100000};
    Published values;
    QuarnGRBar meter (values.source);

    values.setReduction (-20.0f);
    tick(), tick();

    // A moving reading never counts as steady, so the release heads for it, not for 0 dB.
    float expected = -20.0f;
    for (int n = 1; n <= 6; ++n)
    {
        // The readings are -2.1, -2.2, … -2.6, each 0.1 dB from the last, more than the 0.05 dB
        // dead band. Each step closes about 0.347 of the gap: the first goes from -20 to about
        // -13.8.
        const auto reading = -2.0f - 0.1f * (float)n;
        values.setReduction (reading);
        tick(), tick();
        expected = expected + (reading - expected) * (1.0f - std::exp (-0.032f / 0.075f));
        EXPECT_NEAR (meter.getShownLeft(), expected, 1e-4f) << n;
    }
}

TEST (QuarnGRBar, showsAMonoOutputOnBothSidesAndIgnoresPositiveReadings)
{
    ScopedUiTestClock clock{100000};
    Published values;
    values.channels = 1;
    QuarnGRBar meter (values.source);

    values.setReduction (-10.0f, 0.0f);
    // Left is -10 dB, so both sides light 8 lamps (0.5 through 8 dB). The 0 dB right reading is
    // not used.
    tick(), tick();
    EXPECT_EQ (meter.getMaskRight(), meter.getMaskLeft());
    EXPECT_EQ (meter.getMaskLeft(), lowest (8));

    Published stereoValues;
    QuarnGRBar stereo (stereoValues.source);
    stereoValues.setReduction (3.0f, -10.0f);
    tick(), tick();
    // A positive reduction reading shows as 0 dB and does not affect the other channel.
    EXPECT_FLOAT_EQ (stereo.getShownLeft(), 0.0f);
    EXPECT_FLOAT_EQ (stereo.getShownRight(), -10.0f);
}

namespace
{
// Checks lamp width, the gap between the two columns, and that rows line up across columns. It
// also checks that the lamp block is centred inside a 1 px inset on each side. With `bottomUp`,
// lamp 0 is at the bottom and each next lamp is one size plus gap higher; otherwise lamp 0 is at
// the top.
template <typename Meter>
void expectLayout (const Meter& meter, bool bottomUp, float size, float gap)
{
    const auto& left = meter.getLeftLamps();
    const auto& right = meter.getRightLamps();
    const auto w = (float)meter.getWidth(), h = (float)meter.getHeight();

    for (int i = 0; i < 15; ++i)
    {
        EXPECT_NEAR (left[(size_t)i].getWidth(), size, 1e-3f);
        EXPECT_NEAR (right[(size_t)i].getX() - left[(size_t)i].getRight(), gap, 1e-3f);
        EXPECT_EQ (right[(size_t)i].getY(), left[(size_t)i].getY());
    }

    const auto& bottom = bottomUp ? left[0] : left[14];
    const auto& top = bottomUp ? left[14] : left[0];
    // The space above the top lamp equals the space below the bottom lamp, each measured inside
    // the 1 px inset.
    EXPECT_NEAR (top.getY() - 1.0f, (h - 2.0f) - (bottom.getBottom() - 1.0f), 1e-3f) << "centred vertically";
    EXPECT_NEAR (left[0].getX() - 1.0f, (w - 2.0f) - (right[0].getRight() - 1.0f), 1e-3f) << "centred across";
    EXPECT_NEAR (left[1].getY() - left[0].getY(), (bottomUp ? -1.0f : 1.0f) * (size + gap), 1e-3f);
}
} // namespace

TEST (MeterLayout, lampsScaleDownInAShortMeterAndStayAt17PixelsCentredInATallOne)
{
    ScopedUiTestClock clock{100000};
    Published values;
    QuarnLEDBar level (values.source);
    QuarnGRBar reduction (values.source);

    // At full size, 15 lamps of 17 px and 14 gaps of 1.5 px need 276 px, but a 272 px meter has
    // 270 px inside its inset. Size and gap therefore scale by 270 / 276.
    const auto s = 270.0f / 276.0f;
    level.setBounds (0, 0, 48, 272);
    reduction.setBounds (0, 0, 48, 272);
    expectLayout (level, true, 17.0f * s, 1.5f * s);
    expectLayout (reduction, false, 17.0f * s, 1.5f * s);

    level.setSize (48, 300);
    expectLayout (level, true, 17.0f, 1.5f);
    // At 300 px tall, the 276 px stack leaves (298 - 276) / 2 = 11 px above it. Adding the 1 px
    // inset puts the top lamp at y 12.
    EXPECT_FLOAT_EQ (level.getLeftLamps()[14].getY(), 12.0f);
}

TEST (MeterPaint, lampsAreLitInTheirColoursAndUnlitInTheMeterGreys)
{
    ScopedUiTestClock clock{100000};
    Published values;
    QuarnLEDBar level (values.source);
    QuarnGRBar reduction (values.source);
    level.setBounds (0, 0, 48, 272);
    reduction.setBounds (0, 0, 48, 272);

    // Left level -0.1 dB lights all 15 lamps; right -11 dB lights lamps 0..10. Reduction -7 dB
    // lights lamps 0..6; -1.5 dB lights lamps 0 and 1.
    values.setPeak (-0.1f, -11.0f);
    values.setReduction (-7.0f, -1.5f);
    tick(), tick();

    const auto levelImage = WidgetTest::paint (level);
    const auto reductionImage = WidgetTest::paint (reduction);

    for (int i = 0; i < 15; ++i)
    {
        // Reads the pixel at the rounded centre of lamp i in the given column.
        const auto probe = [i] (const juce::Image& image, const MeterLamps::Column& column)
        {
            const auto c = column[(size_t)i].getCentre().roundToInt();
            return image.getPixelAt (c.x, c.y);
        };

        // The top level lamp uses the clip colour, lamps 11..13 the warning colour and the rest
        // the normal colour. Unlit level lamps use the control fill, while unlit reduction lamps
        // use the meter-off grey.
        const auto levelColour = i == 14 ? UiPalette::ledClip : i >= 11 ? UiPalette::ledWarn : UiPalette::ledNormal;
        EXPECT_EQ (probe (levelImage, level.getLeftLamps()), levelColour) << "level left " << i;
        EXPECT_EQ (probe (levelImage, level.getRightLamps()), i <= 10 ? levelColour : UiPalette::controlFill)
            << "level right " << i;

        EXPECT_EQ (probe (reductionImage, reduction.getLeftLamps()),
                   i <= 6 ? UiPalette::accentPink : UiPalette::meterOff)
            << "reduction left " << i;
        EXPECT_EQ (probe (reductionImage, reduction.getRightLamps()),
                   i <= 1 ? UiPalette::accentPink : UiPalette::meterOff)
            << "reduction right " << i;
    }

    EXPECT_EQ (levelImage.getPixelAt (1, 1).getAlpha(), 0) << "nothing but lamps is drawn";
}

// A host that stops sends no more blocks: the last readings stay in place, and the meters fall back
// as on silence once no block has come for 300 ms (or three gaps between blocks, if longer).
TEST (LampMeters, fallBackAsOnSilenceWhenBlocksStopAndShowTheNextBlockAtOnce)
{
    ScopedUiTestClock clock{100000};
    Published values;
    QuarnLEDBar level (values.countingSource);
    QuarnGRBar reduction (values.countingSource);

    // The reduction shows its steady reading while blocks flow only if the reading moves.
    values.setPeak (-3.0f);
    for (int n = 0; n < 125; ++n)
    {
        // The reduction switches between -6 and -6.2 every two ticks, once per working tick. That
        // is more than the 0.05 dB dead band, so it never counts as steady and is not released
        // toward 0 dB.
        values.setReduction ((n / 2) % 2 == 0 ? -6.0f : -6.2f);
        ++values.blocks;
        tick();
    }
    const auto lit = level.getMaskLeft();
    EXPECT_EQ (lit, lowest (13)) << "a steady -3 dBFS stays lit while blocks come";
    EXPECT_NE (reduction.getMaskLeft(), 0u);

    // No more blocks: lit for 300 ms, then out within the level meter's fall.
    juce::uint32 waitedMs = 0;
    // The mask must hold for each whole ticker period that fits within the minimum pause.
    while (waitedMs + TamUiTicker::periodMs <= BlockWatch::minimumPauseMs)
    {
        tick();
        waitedMs += TamUiTicker::periodMs;
        ASSERT_EQ (level.getMaskLeft(), lit) << waitedMs << " ms without a block";
    }
    // About 400 ms more at the 0.25 s fall takes -3 dB below the bottom lamp. The reduction also
    // returns to zero lamps.
    for (int n = 0; n < 25; ++n)
        tick();
    EXPECT_EQ (level.getMaskLeft(), 0u);
    EXPECT_EQ (level.getMaskRight(), 0u);
    EXPECT_EQ (reduction.getMaskLeft(), 0u);
    EXPECT_EQ (reduction.getMaskRight(), 0u);

    ++values.blocks;
    // One new block brings the last readings straight back, without a rise.
    tick();
    EXPECT_EQ (level.getMaskLeft(), lit) << "the next block shows at once";
}

TEST (LampMeters, aHostWithLongBlocksKeepsTheLevelLitBetweenThem)
{
    ScopedUiTestClock clock{100000};
    Published values;
    QuarnLEDBar level (values.countingSource);
    values.setPeak (-3.0f);

    // Blocks every 800 ms: the first gap is taken for a stop, the later ones are learnt.
    constexpr int ticksPerBlock = 50;
    for (int n = 0; n < 2 * ticksPerBlock; ++n)
    {
        if (n % ticksPerBlock == 0)
            ++values.blocks;
        tick();
    }
    for (int n = 0; n < 4 * ticksPerBlock; ++n)
    {
        if (n % ticksPerBlock == 0)
            ++values.blocks;
        tick();
        ASSERT_EQ (level.getMaskLeft(), lowest (13)) << n << " ticks";
    }
}

// A source that does not count blocks keeps the readings it has, as before.
TEST (LampMeters, aSourceWithoutABlockCountNeverCountsAsStopped)
{
    ScopedUiTestClock clock{100000};
    Published values;
    QuarnLEDBar level (values.source);
    values.setPeak (-3.0f);
    // 200 ticks is 3.2 s with no block count at all, and the -3 dB reading stays lit throughout.
    for (int n = 0; n < 200; ++n)
        tick();
    EXPECT_EQ (level.getMaskLeft(), lowest (13));
}
