#include "Checks.h"

#include <clocale>

namespace Validation
{
int validate (const juce::File& bundle, juce::int64 seed, const juce::Array<int>& checks)
{
    // Like desktop hosts on Linux, run in the user's locale; checks compare against it.
    std::setlocale (LC_ALL, "");

    int exitCode = 0;
    {
        ValidationRun run (bundle, seed);
        const std::pair<int, void (*) (ValidationRun&)> battery[]{
            {1, checkProcessingGrid},    {2, checkHostEdgeCases}, {3, checkState},
            {4, checkParameterMetadata}, {6, checkEditor},        {7, checkBusLayouts},
        };

        if (checks.isEmpty() || checks.contains (5))
            std::cout << "(check 5, no allocation while processing, runs in-process: quarn_realtime_check)"
                      << std::endl;

        for (const auto& [number, check] : battery)
            if (checks.isEmpty() || checks.contains (number))
                check (run);

        // Every instance is gone now; whatever it queued runs before the verdict.
        run.progress ("draining the message loop");
        juce::MessageManager::getInstance()->runDispatchLoopUntil (500);
        exitCode = run.finish();
    }
    return exitCode;
}
} // namespace Validation
