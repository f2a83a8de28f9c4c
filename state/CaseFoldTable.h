#pragma once

#include <cstddef>
#include <cstdint>

// Unicode's simple case folding as runs sorted by their first code point: every step-th code point
// from first to last folds to itself plus delta. Code points in no run fold to themselves.
namespace CaseFoldTable
{
struct Run
{
    std::uint32_t first, last;
    std::uint8_t step;
    std::int32_t delta;
};

extern const Run runs[];
extern const size_t numRuns;
} // namespace CaseFoldTable
