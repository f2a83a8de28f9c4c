#pragma once

#include "parameters/ParameterIds.h"

#include <array>

// The parameters that fade a stage (or the Vintage mode) in and out: one row each, in the order
// of the engine's switch table. resetsWhenSwitchedOn: the stage starts from cleared state each
// time it is switched on again.
namespace SwitchParameters
{
enum Index
{
    warm,
    clara,
    trafo,
    tube,
    grit,
    fx,
    mode,
    count
};

struct Row
{
    const char* id;
    double rampSeconds;
    bool resetsWhenSwitchedOn;
};

inline constexpr std::array<Row, count> rows{{
    {ParameterIds::warm, 0.02, true},
    {ParameterIds::clara, 0.02, true},
    {ParameterIds::trafo, 0.02, false},
    {ParameterIds::tube, 0.02, false},
    {ParameterIds::grit, 0.02, true},
    {ParameterIds::fx, 0.02, true},
    {ParameterIds::mode, 0.03, false},
}};
} // namespace SwitchParameters
