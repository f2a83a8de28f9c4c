#pragma once

#include "ValidationRun.h"

// The checks of the validation battery, numbered as the log reports them. Each loads its own
// instances of the plug-in and destroys them before it returns.
namespace Validation
{
void checkProcessingGrid (ValidationRun&);    // 1
void checkHostEdgeCases (ValidationRun&);     // 2
void checkState (ValidationRun&);             // 3
void checkParameterMetadata (ValidationRun&); // 4
// 5, no allocation while processing, runs in-process: quarn_realtime_check.
void checkEditor (ValidationRun&);     // 6
void checkBusLayouts (ValidationRun&); // 7

// Runs the selected checks (all when empty) and returns the process exit code.
int validate (const juce::File& bundle, juce::int64 seed, const juce::Array<int>& checks);
} // namespace Validation
