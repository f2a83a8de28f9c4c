/*
 * Runs a background thread that wakes once a second. When progress has not been called for more
 * than limitSeconds, it prints the last step to stderr and ends the process with exit code 3. The
 * destructor sets stopping under the lock, wakes the thread and joins it.
 */
#include "Watchdog.h"

#include <cstdio>
#include <cstdlib>

Watchdog::Watchdog (int secondsWithoutProgress)
    : limitSeconds (secondsWithoutProgress)
    , lastProgressMs (juce::Time::getMillisecondCounter())
    , thread ([this] { watch(); })
{
}

Watchdog::~Watchdog()
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        stopping = true;
    }
    wake.notify_all();
    thread.join();
}

void Watchdog::progress (const juce::String& where)
{
    lastProgressMs = juce::Time::getMillisecondCounter();
    const std::lock_guard<std::mutex> guard (lock);
    currentStep = where;
}

void Watchdog::watch()
{
    std::unique_lock<std::mutex> guard (lock);
    while (!wake.wait_for (guard, std::chrono::seconds (1), [this] { return stopping; }))
    {
        const auto idleMs = juce::Time::getMillisecondCounter() - lastProgressMs.load();
        if (idleMs > (juce::uint32)limitSeconds * 1000u)
        {
            // The plug-in may hold any lock now: write with stdio and leave without cleaning up.
            std::fprintf (stderr, "\nwatchdog: no progress for %d s during: %s\nVERDICT: FAIL (watchdog)\n",
                          limitSeconds, currentStep.toRawUTF8());
            std::fflush (stderr);
            // _Exit runs no destructors or atexit handlers, so no lock held by a hung plug-in can
            // block the exit.
            std::_Exit (3);
        }
    }
}
