/*
 * Checks the processor's parameter layout as a host sees it, and the value mappings behind the
 * release and filter knobs. The expectedParameters table drives the first test row by row against
 * processor.getParameters(), with groupIdOf finding each parameter's group in the tree. The
 * ValueMappings tests trace the forward and inverse mappings, snapping and text conversion at
 * chosen points, then round-trip every whole frequency. The last test sends typed text through a
 * live parameter.
 */
#include "parameters/ParameterIds.h"
#include "plugin/QuarnAudioProcessor.h"
#include "parameters/ValueMappings.h"

#include <gtest/gtest.h>

namespace vm = ValueMappings;

namespace
{
// One row per parameter as the host should see it: range ends and default are plain values, not
// normalised ones, and defaultText is what a fresh processor reports as its current text.
struct ExpectedParameter
{
    const char* id;
    const char* name;
    const char* group;
    float minValue, maxValue, defaultValue;
    int versionHint;
    const char* defaultText;
};

// Host order: the groups in order, each with its parameters in order.
const ExpectedParameter expectedParameters[]{
    {"inGainDb", "Input", "general", -30.0f, 30.0f, 0.0f, 0, "0.00"},
    {"outGainDb", "Output", "general", -30.0f, 30.0f, 0.0f, 0, "0.00"},
    {"bypassOn", "Bypass", "general", 0.0f, 1.0f, 0.0f, 0, "Off"},
    {"clampCeilDb", "Clamp", "mainLimiter", -30.0f, 0.0f, 0.0f, 0, "0.00"},
    {"releaseMs", "Release", "mainLimiter", 1.0f, 2000.0f, 150.0f, 0, "150.0000000"},
    {"inputHpf", "HPF", "advanced", 0.0f, 20000.0f, 0.0f, 1, "OFF"},
    {"inputLpf", "LPF", "advanced", 10.0f, 20001.0f, 20001.0f, 1, "OFF"},
    {"safeLimiterMode", "Limiter Mode", "advanced", 0.0f, 2.0f, 1.0f, 0, "Safe"},
    {"clampLinkMode", "Clamp Link", "advanced", 0.0f, 1.0f, 0.0f, 0, "Stereo"},
    {"warm", "Warm", "character", 0.0f, 1.0f, 0.0f, 0, "Off"},
    {"clara", "Clara", "character", 0.0f, 1.0f, 0.0f, 0, "Off"},
    {"mode", "Mode", "character", 0.0f, 1.0f, 0.0f, 0, "Modern"},
    {"trafo", "Trafo", "character", 0.0f, 1.0f, 0.0f, 0, "Off"},
    {"tube", "Tube", "character", 0.0f, 1.0f, 0.0f, 0, "Off"},
    {"grit", "Grit", "character", 0.0f, 1.0f, 0.0f, 0, "Off"},
    {"fx", "FX", "character", 0.0f, 1.0f, 0.0f, 0, "Off"},
};

// Searches every subgroup at any depth, but only the parameters each one holds directly, matched
// by pointer. The result is therefore the group that directly owns p, or an empty string if no
// subgroup holds it.
juce::String groupIdOf (const juce::AudioProcessorParameterGroup& tree, const juce::AudioProcessorParameter* p)
{
    for (auto* group : tree.getSubgroups (true))
        for (auto* candidate : group->getParameters (false))
            if (candidate == p)
                return group->getID();
    return {};
}
} // namespace

// Row i of the table is compared with host parameter i, so reordering either one fails the test
// even when every row is still present.
TEST (ParameterLayout, exposesSixteenParametersInGroupOrderWithTheirRangesDefaultsAndTexts)
{
    QuarnAudioProcessor processor;
    const auto& parameters = processor.getParameters();
    // This stops here on a count mismatch, so the loop never indexes past the end of the table.
    ASSERT_EQ (parameters.size(), (int)std::size (expectedParameters));

    for (int i = 0; i < parameters.size(); ++i)
    {
        const auto& expected = expectedParameters[i];
        SCOPED_TRACE (expected.id);

        // A parameter that is not a RangedAudioParameter fails here rather than being skipped.
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->getParameterID(), expected.id);
        EXPECT_EQ (p->getName (100), expected.name);
        EXPECT_EQ (groupIdOf (processor.getParameterTree(), p), expected.group);
        EXPECT_EQ (p->getVersionHint(), expected.versionHint);
        EXPECT_FLOAT_EQ (p->getNormalisableRange().start, expected.minValue);
        EXPECT_FLOAT_EQ (p->getNormalisableRange().end, expected.maxValue);
        // The default is stored normalised, so it is mapped back to plain units before the
        // comparison, for example 150 ms for release.
        EXPECT_FLOAT_EQ (p->convertFrom0to1 (p->getDefaultValue()), expected.defaultValue);
        EXPECT_EQ (p->getCurrentValueAsText(), expected.defaultText);
        EXPECT_TRUE (p->isAutomatable());
        EXPECT_FALSE (p->isMetaParameter());
        EXPECT_EQ (p->getLabel(), "");
    }

    // bypassOn is an ordinary parameter in the layout, yet the processor must return no dedicated
    // host bypass parameter.
    EXPECT_EQ (processor.getBypassParameter(), nullptr);
}

TEST (ParameterLayout, groupsCarryTheirNamesInOrder)
{
    QuarnAudioProcessor processor;
    // Only the top-level groups are listed, in host order; there must be exactly four of them.
    const auto groups = processor.getParameterTree().getSubgroups (false);
    ASSERT_EQ (groups.size(), 4);

    const std::pair<const char*, const char*> expected[]{
        {"general", "General"}, {"mainLimiter", "Main Limiter"}, {"advanced", "Advanced"}, {"character", "Character"}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (groups[i]->getID(), expected[i].first);
        EXPECT_EQ (groups[i]->getName(), expected[i].second);
        EXPECT_EQ (groups[i]->getSeparator(), "/");
    }
}

TEST (ParameterLayout, choiceParametersListTheirChoices)
{
    QuarnAudioProcessor processor;
    // The lookup goes through the parameter state by id. The index of each choice is its plain
    // value, so "Safe" at index 1 matches the limiter mode default of 1.0 in the table.
    auto choicesOf = [&] (const char* id)
    { return dynamic_cast<juce::AudioParameterChoice*> (processor.getParameterState().getParameter (id))->choices; };

    EXPECT_EQ (choicesOf (ParameterIds::safeLimiterMode), juce::StringArray ({"Off", "Safe", "Aggro"}));
    EXPECT_EQ (choicesOf (ParameterIds::clampLinkMode), juce::StringArray ({"Stereo", "Dual Mono"}));
    EXPECT_EQ (choicesOf (ParameterIds::mode), juce::StringArray ({"Modern", "Vintage"}));
}

TEST (ValueMappings, releaseIsLinearToThePivotAndQuadraticAbove)
{
    const std::pair<float, float> cases[]{{-0.5f, 1.0f},   {0.0f, 1.0f},    {0.25f, 75.5f}, {0.5f, 150.0f},
                                          {0.75f, 612.5f}, {1.0f, 2000.0f}, {1.5f, 2000.0f}};
    for (auto [x, ms] : cases)
        EXPECT_NEAR (vm::releaseFromNormalised (x), ms, 1e-3f) << "x = " << x;

    const std::pair<float, float> inverse[]{{0.5f, 0.0f},    {1.0f, 0.0f},    {150.0f, 0.5f},
                                            {612.5f, 0.75f}, {2000.0f, 1.0f}, {5000.0f, 1.0f}};
    for (auto [ms, x] : inverse)
        EXPECT_NEAR (vm::releaseToNormalised (ms), x, 1e-6f) << "ms = " << ms;
}

// HPF reads 0 Hz (off) up to 0.02 and jumps to 10 Hz just above it. It then runs linearly to 200
// Hz at 0.51 and logarithmically to 20 kHz at 1, so 0.755 is the log midpoint: 200 * 100^0.5 =
// 2000 Hz. The tolerance adds 0.01 so the zero cases still have room.
TEST (ValueMappings, highPassKeepsAnOffZoneThenRunsLinearToTwoHundredAndLogarithmicAbove)
{
    const std::pair<float, float> cases[]{{0.0f, 0.0f},      {0.02f, 0.0f},    {0.02001f, 10.0f}, {0.51f, 200.0f},
                                          {0.755f, 2000.0f}, {1.0f, 20000.0f}, {-1.0f, 0.0f}};
    for (auto [x, hz] : cases)
        EXPECT_NEAR (vm::hpfFromNormalised (x), hz, hz * 1e-4f + 0.01f) << "x = " << x;

    // Any value that sits below 10 Hz maps to the off position, not to a point inside the working
    // range.
    EXPECT_EQ (vm::hpfToNormalised (0.0f), 0.0f);
    EXPECT_EQ (vm::hpfToNormalised (9.4f), 0.0f);
    EXPECT_NEAR (vm::hpfToNormalised (200.0f), 0.51f, 1e-6f);
    EXPECT_NEAR (vm::hpfToNormalised (20000.0f), 1.0f, 1e-6f);
    EXPECT_NEAR (vm::hpfToNormalised (50000.0f), 1.0f, 1e-6f);

    // Snapping rounds to whole hertz, sends results below 10 Hz to off (9.4 to 0, while 9.5 rounds
    // up to 10) and clamps above 20 kHz.
    const std::pair<float, float> snaps[]{{0.0f, 0.0f},     {9.4f, 0.0f},         {9.5f, 10.0f},
                                          {123.4f, 123.0f}, {20000.4f, 20000.0f}, {99999.0f, 20000.0f}};
    for (auto [v, snapped] : snaps)
        EXPECT_EQ (vm::snapHpfValue (v), snapped) << "v = " << v;
}

// LPF runs linearly from 10 Hz at 0 to 2000 Hz at 0.49, then logarithmically. 0.97 already lands
// at 19082 Hz, and 0.98 and above give the off value 20001. Values past 1 clamp to off.
TEST (ValueMappings, lowPassRunsLinearToTwoThousandAndLogarithmicAboveThenOff)
{
    const std::pair<float, float> cases[]{{0.0f, 10.0f},     {0.49f, 2000.0f}, {0.97f, 19082.0f},
                                          {0.98f, 20001.0f}, {1.0f, 20001.0f}, {2.0f, 20001.0f}};
    for (auto [x, hz] : cases)
        EXPECT_NEAR (vm::lpfFromNormalised (x), hz, hz * 1e-3f) << "x = " << x;

    EXPECT_EQ (vm::lpfToNormalised (20001.0f), 1.0f);
    EXPECT_EQ (vm::lpfToNormalised (5.0f), 0.0f);
    EXPECT_NEAR (vm::lpfToNormalised (2000.0f), 0.49f, 1e-6f);

    // Values below 10 clamp up to the 10 Hz floor. Rounding past 20000.5 lands on the off value
    // 20001 rather than being clamped to 20000.
    const std::pair<float, float> snaps[]{
        {5.0f, 10.0f}, {20000.4f, 20000.0f}, {20000.6f, 20001.0f}, {20001.0f, 20001.0f}, {1234.5f, 1235.0f}};
    for (auto [v, snapped] : snaps)
        EXPECT_EQ (vm::snapLpfValue (v), snapped) << "v = " << v;
}

// ASSERT ends the loop at the first frequency that fails, instead of reporting thousands of
// failures.
TEST (ValueMappings, everyWholeFrequencySurvivesTheRoundTripThroughTheKnob)
{
    // Hosts store and automate normalised values: a frequency must come back as itself,
    // including both ends of the working range, which sit next to the off zones.
    for (int hz = 10; hz <= 20000; ++hz)
    {
        const auto f = (float)hz;
        ASSERT_EQ (vm::snapHpfValue (vm::hpfFromNormalised (vm::hpfToNormalised (f))), f) << "HPF " << hz;
        ASSERT_EQ (vm::snapLpfValue (vm::lpfFromNormalised (vm::lpfToNormalised (f))), f) << "LPF " << hz;
    }
    // The off values of both filters must also survive the round trip.
    EXPECT_EQ (vm::hpfFromNormalised (vm::hpfToNormalised (0.0f)), 0.0f);
    EXPECT_EQ (vm::lpfFromNormalised (vm::lpfToNormalised (20001.0f)), 20001.0f);
}

// "OFF" is shown for anything that snaps to off. Typed text is read with case and surrounding
// spaces ignored. "off" gives each filter's own off value (0 for HPF, 20001 for LPF). "5" is off
// for HPF but the 10 Hz floor for LPF. "30000" clamps to 20 kHz for HPF but is off for LPF.
TEST (ValueMappings, filterTextsShowOffOrWholeHertzAndReadTypedValues)
{
    EXPECT_EQ (vm::hpfValueToText (0.0f, 0), "OFF");
    EXPECT_EQ (vm::hpfValueToText (9.4f, 0), "OFF");
    EXPECT_EQ (vm::hpfValueToText (200.0f, 0), "200");
    EXPECT_EQ (vm::lpfValueToText (20001.0f, 0), "OFF");
    EXPECT_EQ (vm::lpfValueToText (2000.0f, 0), "2000");
    EXPECT_EQ (vm::lpfValueToText (20000.0f, 0), "20000");

    const std::tuple<const char*, float, float> typed[]{
        {"off", 0.0f, 20001.0f},       {"  OfF ", 0.0f, 20001.0f},
        {"OFF", 0.0f, 20001.0f},       {"5", 0.0f, 10.0f},
        {"10", 10.0f, 10.0f},          {"199.6", 200.0f, 200.0f},
        {"20000", 20000.0f, 20000.0f}, {"30000", 20000.0f, 20001.0f},
    };
    for (auto [text, hpf, lpf] : typed)
    {
        EXPECT_EQ (vm::hpfTextToValue (text), hpf) << text;
        EXPECT_EQ (vm::lpfTextToValue (text), lpf) << text;
    }
}

// This goes through the parameter's own text parsing and range, not just ValueMappings, so the
// working-range ends next to the off zones must come back exactly as typed.
TEST (ValueMappings, typedEndsOfTheFilterRangesReachTheParameterUnchanged)
{
    QuarnAudioProcessor processor;
    auto* hpf = processor.getParameterState().getParameter (ParameterIds::inputHpf);
    auto* lpf = processor.getParameterState().getParameter (ParameterIds::inputLpf);

    const std::tuple<juce::RangedAudioParameter*, const char*, float> cases[]{
        {hpf, "10", 10.0f}, {hpf, "20000", 20000.0f}, {hpf, "off", 0.0f},
        {lpf, "10", 10.0f}, {lpf, "20000", 20000.0f}, {lpf, "off", 20001.0f},
    };
    for (auto [p, text, expected] : cases)
    {
        p->setValueNotifyingHost (p->getValueForText (text));
        EXPECT_EQ (p->convertFrom0to1 (p->getValue()), expected) << p->getParameterID() << " " << text;
    }
}
