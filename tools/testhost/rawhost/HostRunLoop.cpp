/*
 * Implements the run loop the plug-in registers descriptor and timer handlers with: each
 * registration takes a reference, each unregister moves the handler to removed, and those
 * references are let go only at the start of a turn of run or in the destructor. Each turn polls
 * the watched descriptors with a timeout reaching at most to the next due timer, calls the
 * handlers whose descriptors are ready, then the due timers. Handlers may register or unregister
 * while being called, so both steps work from copies and look their entries up again in the live
 * lists.
 */
#include "HostRunLoop.h"

#include <algorithm>
#include <chrono>
#include <poll.h>
#include <thread>

namespace RawHost
{
namespace
{
    long long nowMs()
    {
        using namespace std::chrono;
        return duration_cast<milliseconds> (steady_clock::now().time_since_epoch()).count();
    }
} // namespace

HostRunLoop::HostRunLoop (Handlers m, Removal r)
    : mode (m)
    , removal (r)
{
}

HostRunLoop::~HostRunLoop()
{
    // Handlers already unregistered are let go first; each entry still registered holds the one
    // reference taken when it was registered.
    releaseRemoved();
    for (const auto& w : watches)
        w.handler->release();
    for (const auto& t : timers)
        t.handler->release();
}

Steinberg::tresult HostRunLoop::registerEventHandler (Steinberg::Linux::IEventHandler* handler,
                                                      Steinberg::Linux::FileDescriptor fd)
{
    if (handler == nullptr)
        return Steinberg::kInvalidArgument;
    handler->addRef();
    watches.push_back ({handler, fd, false});
    return Steinberg::kResultTrue;
}

Steinberg::tresult HostRunLoop::unregisterEventHandler (Steinberg::Linux::IEventHandler* handler)
{
    return remove (watches, handler);
}

Steinberg::tresult HostRunLoop::registerTimer (Steinberg::Linux::ITimerHandler* handler,
                                               Steinberg::Linux::TimerInterval milliseconds)
{
    if (handler == nullptr || milliseconds == 0)
        return Steinberg::kInvalidArgument;
    handler->addRef();
    ticking = true;
    const auto interval = static_cast<long long> (milliseconds);
    timers.push_back ({handler, interval, nowMs() + interval});
    return Steinberg::kResultTrue;
}

Steinberg::tresult HostRunLoop::unregisterTimer (Steinberg::Linux::ITimerHandler* handler)
{
    return remove (timers, handler);
}

template <typename Entry, typename Handler>
Steinberg::tresult HostRunLoop::remove (std::vector<Entry>& entries, Handler* handler)
{
    auto found = false;
    for (auto it = entries.begin(); it != entries.end();)
    {
        // In onePerCall mode only the first matching entry goes: a handler registered for fds 3
        // and 4 loses only its fd 3 entry, where all mode drops both and queues two releases, one
        // per reference.
        if (it->handler != handler || (found && removal == Removal::onePerCall))
        {
            ++it;
            continue;
        }
        removed.push_back (handler);
        it = entries.erase (it);
        found = true;
    }
    return found ? Steinberg::kResultTrue : Steinberg::kResultFalse;
}

void HostRunLoop::releaseRemoved()
{
    // A release may make the plug-in unregister more: let go of a copy.
    const auto releasing = std::move (removed);
    // A moved-from vector is valid but unspecified, so clear makes it empty before new removals
    // arrive.
    removed.clear();
    for (auto* handler : releasing)
        handler->release();
}

long long HostRunLoop::fastestTimerMs() const
{
    long long fastest = 0;
    for (const auto& t : timers)
        fastest = fastest == 0 ? t.intervalMs : std::min (fastest, t.intervalMs);
    return fastest;
}

void HostRunLoop::runTimers (long long now)
{
    // A handler may register or unregister timers: work from a copy, and call only those
    // still registered.
    const auto due = timers;
    for (const auto& t : due)
    {
        if (t.dueMs > now)
            continue;
        const auto it =
            std::find_if (timers.begin(), timers.end(), [&] (const Timer& live) { return live.handler == t.handler; });
        if (it == timers.end())
            continue;
        // The next due time counts from now: a 16 ms timer due at 100 and run at 130 gets one call
        // and is next due at 146.
        it->dueMs = now + it->intervalMs;
        ++timerCallCount;
        t.handler->onTimer();
    }
}

void HostRunLoop::run (int milliseconds)
{
    const auto end = nowMs() + milliseconds;
    for (auto now = nowMs(); now < end; now = nowMs())
    {
        releaseRemoved();
        if (!ticking)
        {
            // A stopped tick calls no descriptor or timer handlers, only the release above, and
            // sleeps out the rest of the time.
            std::this_thread::sleep_for (std::chrono::milliseconds (end - now));
            continue;
        }

        auto wait = end - now;
        for (const auto& t : timers)
            wait = std::min (wait, std::max (0LL, t.dueMs - now));

        // Such hosts watch for writing too, so a socket's handler fires at once, and only then.
        const short events = mode == Handlers::once ? (POLLIN | POLLOUT) : POLLIN;
        std::vector<Watch> polled;
        std::vector<pollfd> fds;
        for (const auto& w : watches)
            if (!w.spent)
            {
                polled.push_back (w);
                fds.push_back ({w.fd, events, 0});
            }
        ::poll (fds.data(), fds.size(), static_cast<int> (wait));

        for (size_t i = 0; i < polled.size(); ++i)
        {
            if (fds[i].revents == 0)
                continue;
            const auto it = std::find_if (
                watches.begin(), watches.end(),
                [&] (const Watch& w) { return w.handler == polled[i].handler && w.fd == polled[i].fd && !w.spent; });
            if (it == watches.end())
                continue;
            // In once mode the entry is marked spent and is never polled again, though it stays
            // registered.
            it->spent = mode == Handlers::once;
            ++calls;
            polled[i].handler->onFDIsSet (polled[i].fd);
        }
        runTimers (nowMs());
    }
}
} // namespace RawHost
