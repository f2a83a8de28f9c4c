/*
 * Builds the four parameter groups from small factory helpers, each keyed by its ParameterIds id.
 * Gains and release read typed text through ValueMappings::numberFromText. The two filter
 * frequencies take their curve, snapping and text in both directions from a FilterMapping of
 * ValueMappings functions. Choices and switches are the ChoiceParameter and SwitchParameter
 * subclasses, whose text readers refuse unknown words.
 */
#include "parameters/ParameterLayout.h"

#include "parameters/ChoiceParameter.h"
#include "parameters/ParameterIds.h"
#include "parameters/SwitchParameter.h"
#include "parameters/ValueMappings.h"

namespace
{
using Group = juce::AudioProcessorParameterGroup;
namespace ids = ParameterIds;
namespace vm = ValueMappings;

// Only filterFrequency passes a version hint of 1; every other id keeps 0.
juce::ParameterID idOf (const char* id, int versionHint = 0)
{
    return {id, versionHint};
}

// JUCE's own value texts, read back with a decimal comma taken as a point.
juce::AudioParameterFloatAttributes readsDecimalComma()
{
    // A text that does not start with a number reads as NaN here instead of being taken as some
    // value.
    return juce::AudioParameterFloatAttributes().withValueFromStringFunction (vm::numberFromText);
}

std::unique_ptr<juce::AudioParameterFloat> decibels (const char* id, const char* name, float minDb, float maxDb)
{
    // The 0.01 interval snaps to hundredths of a dB; every caller gets a 0 dB default, which lies
    // inside each range used here (-30..30 and -30..0).
    return std::make_unique<juce::AudioParameterFloat> (
        idOf (id), name, juce::NormalisableRange<float> (minDb, maxDb, 0.01f), 0.0f, readsDecimalComma());
}

std::unique_ptr<juce::AudioParameterFloat> releaseTime()
{
    // The range's lambdas ignore its start and end and follow the fixed release curve, which puts
    // the 150 ms default exactly at mid-travel (normalised 0.5).
    juce::NormalisableRange<float> range (
        1.0f, 2000.0f, [] (float, float, float x) { return vm::releaseFromNormalised (x); },
        [] (float, float, float v) { return vm::releaseToNormalised (v); });

    return std::make_unique<juce::AudioParameterFloat> (idOf (ids::releaseMs), "Release", range, 150.0f,
                                                        readsDecimalComma());
}

using FromNormalised = float (*) (float);
using TextFromValue = juce::String (*) (float, int);
using ValueFromText = float (*) (const juce::String&);

// One filter's range, default and conversion functions, so the HPF and the LPF share one builder.
struct FilterMapping
{
    float start, end, defaultValue;
    FromNormalised fromNormalised, toNormalised, snap;
    TextFromValue toText;
    ValueFromText fromText;
};

std::unique_ptr<juce::AudioParameterFloat> filterFrequency (const char* id, const char* name, FilterMapping m)
{
    // Each lambda drops the range arguments and forwards to its plain function, so the mapping
    // alone decides the curve, and the third one snaps every value the range yields.
    juce::NormalisableRange<float> range (
        m.start, m.end, [f = m.fromNormalised] (float, float, float x) { return f (x); },
        [f = m.toNormalised] (float, float, float v) { return f (v); },
        [f = m.snap] (float, float, float v) { return f (v); });

    // The filters write and read "OFF" and whole hertz through their own text functions instead of
    // the framework's number text.
    const auto attributes =
        juce::AudioParameterFloatAttributes().withStringFromValueFunction (m.toText).withValueFromStringFunction (
            m.fromText);

    return std::make_unique<juce::AudioParameterFloat> (idOf (id, 1), name, range, m.defaultValue, attributes);
}

// Returned as the framework's base type for the layout, while the object is a ChoiceParameter with
// its own text reading.
std::unique_ptr<juce::AudioParameterChoice> choice (const char* id, const char* name, const juce::StringArray& choices,
                                                    int defaultIndex)
{
    return std::make_unique<ChoiceParameter> (idOf (id), name, choices, defaultIndex);
}

std::unique_ptr<juce::AudioParameterBool> onOff (const char* id, const char* name)
{
    // Every switch starts off.
    return std::make_unique<SwitchParameter> (idOf (id), name, false);
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    auto general =
        std::make_unique<Group> ("general", "General", "/", decibels (ids::inGainDb, "Input", -30.0f, 30.0f),
                                 decibels (ids::outGainDb, "Output", -30.0f, 30.0f), onOff (ids::bypassOn, "Bypass"));

    auto mainLimiter = std::make_unique<Group> ("mainLimiter", "Main Limiter", "/",
                                                decibels (ids::clampCeilDb, "Clamp", -30.0f, 0.0f), releaseTime());

    // The HPF range 0..20000 begins at its off value 0, which is also its default.
    const FilterMapping hpf{0.0f,
                            20000.0f,
                            vm::hpfOffValue,
                            vm::hpfFromNormalised,
                            vm::hpfToNormalised,
                            vm::snapHpfValue,
                            vm::hpfValueToText,
                            vm::hpfTextToValue};
    // The LPF range 10..20001 ends at its off value 20001, which is also its default, so both
    // filters start off.
    const FilterMapping lpf{10.0f,
                            20001.0f,
                            vm::lpfOffValue,
                            vm::lpfFromNormalised,
                            vm::lpfToNormalised,
                            vm::snapLpfValue,
                            vm::lpfValueToText,
                            vm::lpfTextToValue};

    // Limiter Mode defaults to index 1 ("Safe") and Clamp Link to index 0 ("Stereo").
    auto advanced = std::make_unique<Group> ("advanced", "Advanced", "/", filterFrequency (ids::inputHpf, "HPF", hpf),
                                             filterFrequency (ids::inputLpf, "LPF", lpf),
                                             choice (ids::safeLimiterMode, "Limiter Mode", {"Off", "Safe", "Aggro"}, 1),
                                             choice (ids::clampLinkMode, "Clamp Link", {"Stereo", "Dual Mono"}, 0));

    // Mode defaults to index 0, "Modern".
    auto character =
        std::make_unique<Group> ("character", "Character", "/", onOff (ids::warm, "Warm"), onOff (ids::clara, "Clara"),
                                 choice (ids::mode, "Mode", {"Modern", "Vintage"}, 0), onOff (ids::trafo, "Trafo"),
                                 onOff (ids::tube, "Tube"), onOff (ids::grit, "Grit"), onOff (ids::fx, "FX"));

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // The groups go into the layout in this order, which with each group's own order is the order
    // hosts list them in.
    layout.add (std::move (general), std::move (mainLimiter), std::move (advanced), std::move (character));
    return layout;
}
