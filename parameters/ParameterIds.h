#pragma once

#include <array>

// The parameter ids are the keys of host automation, saved projects, preset files and the
// comparison slots: never rename one.
namespace ParameterIds
{
inline constexpr const char* inGainDb = "inGainDb";
inline constexpr const char* outGainDb = "outGainDb";
inline constexpr const char* bypassOn = "bypassOn";
inline constexpr const char* clampCeilDb = "clampCeilDb";
inline constexpr const char* releaseMs = "releaseMs";
inline constexpr const char* inputHpf = "inputHpf";
inline constexpr const char* inputLpf = "inputLpf";
inline constexpr const char* warm = "warm";
inline constexpr const char* trafo = "trafo";
inline constexpr const char* tube = "tube";
inline constexpr const char* clara = "clara";
inline constexpr const char* grit = "grit";
inline constexpr const char* fx = "fx";
inline constexpr const char* mode = "mode";
inline constexpr const char* safeLimiterMode = "safeLimiterMode";
inline constexpr const char* clampLinkMode = "clampLinkMode";
} // namespace ParameterIds

// Every parameter but the bypass, in dirty-mask bit order.
inline constexpr std::array trackedParameterIds{
    ParameterIds::inGainDb, ParameterIds::clampCeilDb,     ParameterIds::outGainDb,    ParameterIds::releaseMs,
    ParameterIds::inputHpf, ParameterIds::inputLpf,        ParameterIds::warm,         ParameterIds::trafo,
    ParameterIds::tube,     ParameterIds::clara,           ParameterIds::grit,         ParameterIds::fx,
    ParameterIds::mode,     ParameterIds::safeLimiterMode, ParameterIds::clampLinkMode};
