#pragma once

#include <array>
#include <atomic>

// Everything the editor and the engine share besides the parameters: the settings the editor's
// buttons write (read once per block, not parameters, not saved) and the meter values the engine
// publishes at the end of every block.
struct EditorExchange
{
    std::atomic<int> clipShapeOne{0};
    std::atomic<int> clipShapeTwo{0};
    std::atomic<int> inputFilterType{0};

    std::array<std::atomic<float>, 2> outputPeakDb{-100.0f, -100.0f};
    std::array<std::atomic<float>, 2> gainReductionDb{0.0f, 0.0f};
};
