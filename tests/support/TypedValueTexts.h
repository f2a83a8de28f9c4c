#pragma once

// Texts typed into a value entry, read alike by a host's own entry (the bundle's
// getParamValueByString) and by the editor's: the value each row must give, or `refused` (the
// host is told so and the parameter keeps its value). Parameters by their titles.
namespace TypedValueTexts
{
constexpr double refused = -12345.0;

struct Row
{
    const char* parameter;
    const char* text;
    double value;
};

inline constexpr Row rows[]{
    // Not a number.
    {"Input", "abc", refused},
    {"Input", "", refused},
    {"Input", "   ", refused},
    {"Input", "nan", refused},
    {"Input", "inf", refused},
    {"Input", "-inf", refused},
    {"Input", "off", refused},
    {"Output", "x", refused},
    {"Release", "abc", refused},
    {"Release", "", refused},
    {"Release", "NaN", refused},
    {"HPF", "abc", refused},
    {"HPF", "", refused},
    {"HPF", "nan", refused},
    {"LPF", "abc", refused},
    {"LPF", "", refused},
    {"LPF", "inf", refused},
    // Point and comma: the last one is the decimal mark, the other groups thousands.
    {"Input", "1,000.5", 30.0},
    {"Input", "-1.000,5", -30.0},
    {"Release", "1,000.5", 1000.5},
    {"Release", "1.000,5", 1000.5},
    {"HPF", "1.000,4", 1000.0},
    {"HPF", "1,000.4", 1000.0},
    {"LPF", "20,000.0", 20000.0},
    {"LPF", "20.000,0", 20000.0},
    // A lone comma is the decimal mark.
    {"Input", "-6,5", -6.5},
    {"Output", "2,25", 2.25},
    {"Release", "20,000", 20.0},
    {"LPF", "20,000", 20.0},
    {"HPF", "123,6", 124.0},
    // The parameters' own rules: plain numbers, rounding, clamping and "off".
    {"Input", "12", 12.0},
    {"Input", "100", 30.0},
    {"Release", "0", 1.0},
    {"HPF", "off", 0.0},
    {"HPF", "5", 0.0},
    {"HPF", "30000", 20000.0},
    {"LPF", " OFF ", 20001.0},
    {"LPF", "25000", 20001.0},
    {"LPF", "5", 10.0},
};

// The same texts for the choice and on/off parameters: a choice takes its names in any letter
// case and nothing else (no number: "1" could count from 0 or from 1); an on/off parameter takes
// its words, yes/no, true/false and numbers (whole part not 0 is On). Each row gives the index
// each kind must reach, or `refused`. Texts are UTF-8.
inline constexpr const char* switchTitles[]{"Bypass", "Warm", "Clara", "Trafo", "Tube", "Grit", "FX"};

struct OptionRow
{
    const char* text;
    double limiterMode; // "Limiter Mode": 0 Off, 1 Safe, 2 Aggro
    double clampLink;   // "Clamp Link": 0 Stereo, 1 Dual Mono
    double mode;        // "Mode": 0 Modern, 1 Vintage
    double onOff;       // every one of switchTitles: 0 Off, 1 On
};

constexpr double x = refused;

inline constexpr OptionRow optionRows[]{
    // The limiter's names, in any letter case, blanks around them aside.
    {"Off", 0, x, x, 0},
    {"Safe", 1, x, x, x},
    {"Aggro", 2, x, x, x},
    {"off", 0, x, x, 0},
    {"safe", 1, x, x, x},
    {"aggro", 2, x, x, x},
    {"OFF", 0, x, x, 0},
    {"SAFE", 1, x, x, x},
    {"AgGrO", 2, x, x, x},
    {" Safe ", 1, x, x, x},
    {" aggro  ", 2, x, x, x},
    // The link's and the mode's names.
    {"Stereo", x, 0, x, x},
    {"Dual Mono", x, 1, x, x},
    {"stereo", x, 0, x, x},
    {"dual mono", x, 1, x, x},
    {"DUAL MONO", x, 1, x, x},
    {"Modern", x, x, 0, x},
    {"Vintage", x, x, 1, x},
    {"modern", x, x, 0, x},
    {"VINTAGE", x, x, 1, x},
    // The switches' words.
    {"On", x, x, x, 1},
    {"on", x, x, x, 1},
    {"ON", x, x, x, 1},
    {" on ", x, x, x, 1},
    {"yes", x, x, x, 1},
    {"YES", x, x, x, 1},
    {"no", x, x, x, 0},
    {"No", x, x, x, 0},
    {"true", x, x, x, 1},
    {"TRUE", x, x, x, 1},
    {"false", x, x, x, 0},
    {"False", x, x, x, 0},
    // Numbers: a switch's value, no choice's.
    {"0", x, x, x, 0},
    {"1", x, x, x, 1},
    {"2", x, x, x, 1},
    {"-1", x, x, x, 1},
    {"0.5", x, x, x, 0},
    {"1.0", x, x, x, 1},
    {"0,0", x, x, x, 0},
    {"1e3", x, x, x, 1},
    {"1 x", x, x, x, 1},
    // Nothing any of them means.
    {"", x, x, x, x},
    {"   ", x, x, x, x},
    {"NaN", x, x, x, x},
    {"nan", x, x, x, x},
    {"inf", x, x, x, x},
    {"-inf", x, x, x, x},
    {"maybe", x, x, x, x},
    {"Saf", x, x, x, x},
    {"Safe!", x, x, x, x},
    {"Safe Mode", x, x, x, x},
    {"Dual", x, x, x, x},
    {"DualMono", x, x, x, x},
    {"Dual  Mono", x, x, x, x},
    {"Modern Vintage", x, x, x, x},
    {"abc", x, x, x, x},
    {"Onn", x, x, x, x},
    {"yes please", x, x, x, x},
    {"V\xc4\xb1ntage", x, x, x, x}, // a dotless i: no letter of "Vintage" in any locale
};
} // namespace TypedValueTexts
