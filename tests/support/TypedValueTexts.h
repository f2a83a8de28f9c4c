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
} // namespace TypedValueTexts
