#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

// Ends the process with a failure when the battery makes no progress for too long: a plug-in
// that deadlocks or spins must fail the run, not hang CI until its own timeout.
class Watchdog
{
public:
    explicit Watchdog (int secondsWithoutProgress);
    ~Watchdog();

    // Called by the checks whenever they get on; where names the step for the failure message.
    void progress (const juce::String& where);

private:
    void watch();

    const int limitSeconds;
    std::atomic<juce::uint32> lastProgressMs;
    std::mutex lock;
    juce::String currentStep;
    std::condition_variable wake;
    bool stopping = false;
    std::thread thread;
};
