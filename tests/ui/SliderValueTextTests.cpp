#include "ScopedLocale.h"
#include "SliderRig.h"
#include "TypedValueTexts.h"

#include <gtest/gtest.h>

#include <clocale>
#include <map>
#include <cstdlib>

namespace
{
using SliderRig::EditorSliders;

enum Which
{
    inGain,
    outGain,
    clampCeil,
    release,
    inputHpf,
    inputLpf
};

InteractiveSlider& pick (EditorSliders& rig, Which which)
{
    InteractiveSlider* sliders[]{&rig.inGain, &rig.outGain, &rig.clampCeil, &rig.release, &rig.inputHpf, &rig.inputLpf};
    return *sliders[which];
}

// Each slider's value before a row is typed, none of them its default, so "unchanged" shows.
constexpr double startValues[]{6.0, -3.0, -6.0, 300.0, 200.0, 2000.0};

struct ShownText
{
    Which slider;
    double value;
    const char* text;
};

const ShownText shownTexts[]{
    {inGain, 0.0, "0.00"},      {inGain, -0.001, "0.00"},     {inGain, -0.004, "0.00"},   {inGain, 12.5, "12.50"},
    {inGain, -30.0, "-30.00"},  {outGain, 30.0, "30.00"},     {outGain, -2.25, "-2.25"},  {clampCeil, -6.0, "-6.00"},
    {clampCeil, 0.0, "0.00"},   {release, 1.0, "1.00"},       {release, 150.0, "150.00"}, {release, 2000.0, "2000.00"},
    {release, 37.5, "37.50"},   {inputHpf, 0.0, "OFF"},       {inputHpf, 9.4, "OFF"},     {inputHpf, 9.6, "10"},
    {inputHpf, 10.0, "10"},     {inputHpf, 200.0, "200"},     {inputHpf, 123.5, "124"},   {inputHpf, 20000.0, "20000"},
    {inputLpf, 20001.0, "OFF"}, {inputLpf, 20000.4, "20000"}, {inputLpf, 20000.6, "OFF"}, {inputLpf, 2000.0, "2000"},
    {inputLpf, 10.0, "10"},     {inputLpf, 12.5, "13"},
};

constexpr double unchanged = -12345.0;

struct TypedText
{
    Which slider;
    const char* text;
    double value; // `unchanged`: the slider keeps its start value
};

const TypedText typedTexts[]{
    // Faders: two decimals, clamped to the parameter's range.
    {inGain, "3", 3.0},
    {inGain, "3.14159", 3.14},
    {inGain, "100", 30.0},
    {inGain, "-100", -30.0},
    {inGain, "2.5   ", 2.5},
    {inGain, "  -1.25", -1.25},
    {inGain, "+4", 4.0},
    {inGain, "1e1", 10.0},
    {inGain, "0x10", 16.0},
    {inGain, "-0.001", 0.0},
    {inGain, "1.5 dB", unchanged},
    {inGain, "abc", unchanged},
    {inGain, "", unchanged},
    {inGain, "   ", unchanged},
    {inGain, "off", unchanged},
    {inGain, "1,5", 1.5},
    {inGain, "-6,5", -6.5},
    {inGain, "1,5,5", unchanged},
    {inGain, "1,000.5", 30.0},
    {inGain, "1.000,5", 30.0},
    {inGain, "inf", unchanged},
    {inGain, "nan", unchanged},
    {inGain, "1e999", unchanged},
    {inGain, "--3", unchanged},
    {outGain, "-7.5", -7.5},
    {outGain, "x", unchanged},
    {clampCeil, "5", 0.0},
    {clampCeil, "-31", -30.0},
    {clampCeil, "-6.5", -6.5},
    {clampCeil, "six", unchanged},
    // The release knob: two decimals over 1 to 2000 ms.
    {release, "150", 150.0},
    {release, "0", 1.0},
    {release, "5000", 2000.0},
    {release, "12.5", 12.5},
    {release, "12.5ms", unchanged},
    // The high-pass knob: whole hertz, off below 10 Hz.
    {inputHpf, "off", 0.0},
    {inputHpf, " OFF ", 0.0},
    {inputHpf, "Off", 0.0},
    {inputHpf, "5", 0.0},
    {inputHpf, "9.6", 0.0},
    {inputHpf, "10", 10.0},
    {inputHpf, "123.6", 124.0},
    {inputHpf, "20000", 20000.0},
    {inputHpf, "30000", 20000.0},
    {inputHpf, "-50", 0.0},
    {inputHpf, "of", unchanged},
    {inputHpf, "abc", unchanged},
    {inputHpf, "1,5", 0.0},
    {inputHpf, "123,6", 124.0},
    // The low-pass knob: whole hertz, off above 20 kHz.
    {inputLpf, "off", 20001.0},
    {inputLpf, "  oFF", 20001.0},
    {inputLpf, "25000", 20001.0},
    {inputLpf, "20000.3", 20001.0},
    {inputLpf, "20000", 20000.0},
    {inputLpf, "5", 10.0},
    {inputLpf, "10", 10.0},
    {inputLpf, "1999.5", 2000.0},
    {inputLpf, "abc", unchanged},
    {inputLpf, "1k", unchanged},
};

void checkValueTexts()
{
    SliderRig::ParameterProcessor processor;
    EditorSliders rig (processor);

    for (const auto& row : shownTexts)
    {
        SCOPED_TRACE (juce::String (row.value, 3) + " on slider " + juce::String (row.slider));
        EXPECT_EQ (pick (rig, row.slider).getTextFromValue (row.value), juce::String (row.text));
    }

    // As the parameter keeps it: 300 ms comes back a few ulps off.
    double starts[6];
    for (int i = 0; i < 6; ++i)
    {
        pick (rig, (Which)i).setValue (startValues[i], juce::sendNotificationSync);
        starts[i] = pick (rig, (Which)i).getValue();
        EXPECT_NEAR (starts[i], startValues[i], 1e-3);
    }

    for (const auto& row : typedTexts)
    {
        SCOPED_TRACE (juce::String ("\"") + row.text + "\" on slider " + juce::String (row.slider));
        auto& slider = pick (rig, row.slider);
        const auto expected = juce::exactlyEqual (row.value, unchanged) ? starts[row.slider] : row.value;
        EXPECT_DOUBLE_EQ (slider.getValueFromText (row.text), expected);
        EXPECT_DOUBLE_EQ (slider.getValue(), starts[row.slider]);
    }
}

// A locale whose decimal point is a comma: the machine's own, or one built into the build folder
// for the test. Restores the process locale when it goes.
struct CommaLocale : ScopedLocale
{
    CommaLocale()
        : ScopedLocale ({"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "nl_NL.UTF-8"}, "de_DE",
                        juce::File (QUARN_SCREENSHOT_DIR).getSiblingFile ("locales"),
                        [] { return *std::localeconv()->decimal_point == ','; })
    {
    }
};
} // namespace

TEST (SliderValueText, everySliderShowsAndReadsValuesByItsOwnRules)
{
    checkValueTexts();
}

TEST (SliderValueText, aCommaDecimalLocaleChangesNeitherTheTextsNorWhatTypedTextMeans)
{
    CommaLocale locale;
    if (!locale.active)
        GTEST_SKIP() << "no locale with a decimal comma could be found or built on this machine";

    // The C library now reads "1,5" as one and a half and "1.5" as one: the sliders read every
    // text as they do in any other locale.
    EXPECT_DOUBLE_EQ (std::strtod ("1,5", nullptr), 1.5);
    checkValueTexts();
}

// The same table as a host's own entry reads through the bundle: the same value, or the slider
// keeps its own.
TEST (SliderValueText, theEditorsEntryReadsTypedTextsAsAHostsEntryDoes)
{
    SliderRig::ParameterProcessor processor;
    EditorSliders rig (processor);
    const std::map<juce::String, Which> byTitle{{"Input", inGain},    {"Output", outGain}, {"Clamp", clampCeil},
                                                {"Release", release}, {"HPF", inputHpf},   {"LPF", inputLpf}};

    for (const auto& row : TypedValueTexts::rows)
    {
        SCOPED_TRACE (juce::String (row.parameter) + " \"" + row.text + "\"");
        auto& slider = pick (rig, byTitle.at (row.parameter));
        slider.setValue (startValues[byTitle.at (row.parameter)], juce::sendNotificationSync);
        const auto start = slider.getValue();

        const auto refused = juce::exactlyEqual (row.value, TypedValueTexts::refused);
        EXPECT_NEAR (slider.getValueFromText (row.text), refused ? start : row.value, 1e-9);
    }
}

TEST (SliderValueText, setValueLabelKeepsTheFirstLabelsCaption)
{
    InteractiveSlider slider;
    juce::Label first ({}, "IN"), second ({}, "OUT");
    slider.setValueLabel (&first);
    slider.setValueLabel (&second);
    slider.restoreValueLabel();
    EXPECT_EQ (second.getText(), "IN");
}
