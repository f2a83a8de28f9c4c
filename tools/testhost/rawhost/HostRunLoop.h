#pragma once

#include "ComObject.h"

#include <pluginterfaces/gui/iplugview.h>

#include <vector>

namespace RawHost
{
// The run loop a host lends the plug-in on Linux. In `once` mode it behaves as some hosts' loops
// do: each registered descriptor's handler is called a single time, when the descriptor is first
// ready for reading or writing, and then dropped (until the plug-in registers it again). Timers
// keep running in both modes.
class HostRunLoop final : public Steinberg::Linux::IRunLoop
{
public:
    enum class Handlers
    {
        persistent,
        once
    };

    explicit HostRunLoop (Handlers);

    // Runs the loop on the calling thread for about the given time.
    void run (int milliseconds);

    int handlerCalls() const { return calls; }
    int timersRegistered() const { return static_cast<int> (timers.size()); }

    Steinberg::tresult PLUGIN_API registerEventHandler (Steinberg::Linux::IEventHandler*,
                                                        Steinberg::Linux::FileDescriptor) override;
    Steinberg::tresult PLUGIN_API unregisterEventHandler (Steinberg::Linux::IEventHandler*) override;
    Steinberg::tresult PLUGIN_API registerTimer (Steinberg::Linux::ITimerHandler*,
                                                 Steinberg::Linux::TimerInterval) override;
    Steinberg::tresult PLUGIN_API unregisterTimer (Steinberg::Linux::ITimerHandler*) override;

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID queried, void** obj) override
    {
        return queryAny<Steinberg::Linux::IRunLoop> (*this, queried, obj);
    }
    RAWHOST_STATIC_REFCOUNT

private:
    struct Watch
    {
        Steinberg::Linux::IEventHandler* handler;
        int fd;
    };
    struct Timer
    {
        Steinberg::Linux::ITimerHandler* handler;
        long long intervalMs, dueMs;
    };

    void runTimers (long long nowMs);

    const Handlers mode;
    std::vector<Watch> watches;
    std::vector<Timer> timers;
    int calls = 0;
};
} // namespace RawHost
