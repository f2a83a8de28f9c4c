#pragma once

#include "ComObject.h"

#include <pluginterfaces/gui/iplugview.h>

#include <vector>

namespace RawHost
{
// The run loop a host lends the plug-in on Linux. In `once` mode it behaves as some hosts' loops
// do: each registered descriptor's handler is called a single time, when the descriptor is first
// ready for reading or writing, and then no more, while its entry stays until the plug-in
// unregisters it. Timers keep running in both modes.
//
// As hosts do, it holds a reference to every handler registered, and lets go of one it removed
// only on the loop's next turn; what the plug-in leaves registered is released at the loop's end.
// Some hosts remove one entry per unregister call (`Removal::onePerCall`), others every entry of
// the handler.
//
// Its tick, which serves the descriptors and the timers, may be stopped as some hosts stop theirs
// (one tick for all editors, stopped when any of them closes); registering a timer starts it again.
class HostRunLoop final : public Steinberg::Linux::IRunLoop
{
public:
    enum class Handlers
    {
        persistent,
        once
    };
    enum class Removal
    {
        all,
        onePerCall
    };

    HostRunLoop (Handlers, Removal);
    ~HostRunLoop();
    HostRunLoop (const HostRunLoop&) = delete;
    HostRunLoop& operator= (const HostRunLoop&) = delete;

    // Runs the loop on the calling thread for about the given time.
    void run (int milliseconds);

    void stopTick() { ticking = false; }

    int handlerCalls() const { return calls; }
    int timerCalls() const { return timerCallCount; }
    int timersRegistered() const { return static_cast<int> (timers.size()); }
    long long fastestTimerMs() const; // 0 without timers
    int descriptorsRegistered() const { return static_cast<int> (watches.size()); }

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
        bool spent; // called once in `once` mode: no longer watched
    };
    struct Timer
    {
        Steinberg::Linux::ITimerHandler* handler;
        long long intervalMs, dueMs;
    };

    template <typename Entry, typename Handler>
    Steinberg::tresult remove (std::vector<Entry>&, Handler*);
    void runTimers (long long nowMs);
    void releaseRemoved();

    const Handlers mode;
    const Removal removal;
    std::vector<Watch> watches;
    std::vector<Timer> timers;
    std::vector<Steinberg::FUnknown*> removed;
    int calls = 0, timerCallCount = 0;
    bool ticking = true;
};

// What some hosts hand each editor's frame: a run-loop object of its own, all of them serving one
// loop.
class RunLoopFront final : public Steinberg::Linux::IRunLoop
{
public:
    explicit RunLoopFront (HostRunLoop& l)
        : loop (l)
    {
    }

    Steinberg::tresult PLUGIN_API registerEventHandler (Steinberg::Linux::IEventHandler* h,
                                                        Steinberg::Linux::FileDescriptor fd) override
    {
        return loop.registerEventHandler (h, fd);
    }
    Steinberg::tresult PLUGIN_API unregisterEventHandler (Steinberg::Linux::IEventHandler* h) override
    {
        return loop.unregisterEventHandler (h);
    }
    Steinberg::tresult PLUGIN_API registerTimer (Steinberg::Linux::ITimerHandler* h,
                                                 Steinberg::Linux::TimerInterval ms) override
    {
        return loop.registerTimer (h, ms);
    }
    Steinberg::tresult PLUGIN_API unregisterTimer (Steinberg::Linux::ITimerHandler* h) override
    {
        return loop.unregisterTimer (h);
    }

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID queried, void** obj) override
    {
        return queryAny<Steinberg::Linux::IRunLoop> (*this, queried, obj);
    }
    RAWHOST_STATIC_REFCOUNT

private:
    HostRunLoop& loop;
};
} // namespace RawHost
