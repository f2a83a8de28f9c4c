#include "HostRunLoop.h"

#include <algorithm>
#include <chrono>
#include <poll.h>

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

HostRunLoop::HostRunLoop (Handlers m)
    : mode (m)
{
}

Steinberg::tresult HostRunLoop::registerEventHandler (Steinberg::Linux::IEventHandler* handler,
                                                      Steinberg::Linux::FileDescriptor fd)
{
    if (handler == nullptr)
        return Steinberg::kInvalidArgument;
    watches.push_back ({handler, fd});
    return Steinberg::kResultTrue;
}

Steinberg::tresult HostRunLoop::unregisterEventHandler (Steinberg::Linux::IEventHandler* handler)
{
    watches.erase (
        std::remove_if (watches.begin(), watches.end(), [handler] (const Watch& w) { return w.handler == handler; }),
        watches.end());
    return Steinberg::kResultTrue;
}

Steinberg::tresult HostRunLoop::registerTimer (Steinberg::Linux::ITimerHandler* handler,
                                               Steinberg::Linux::TimerInterval milliseconds)
{
    if (handler == nullptr || milliseconds == 0)
        return Steinberg::kInvalidArgument;
    const auto interval = static_cast<long long> (milliseconds);
    timers.push_back ({handler, interval, nowMs() + interval});
    return Steinberg::kResultTrue;
}

Steinberg::tresult HostRunLoop::unregisterTimer (Steinberg::Linux::ITimerHandler* handler)
{
    const auto before = timers.size();
    timers.erase (
        std::remove_if (timers.begin(), timers.end(), [handler] (const Timer& t) { return t.handler == handler; }),
        timers.end());
    return timers.size() < before ? Steinberg::kResultTrue : Steinberg::kInvalidArgument;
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
        it->dueMs = now + it->intervalMs;
        t.handler->onTimer();
    }
}

void HostRunLoop::run (int milliseconds)
{
    const auto end = nowMs() + milliseconds;
    for (auto now = nowMs(); now < end; now = nowMs())
    {
        auto wait = end - now;
        for (const auto& t : timers)
            wait = std::min (wait, std::max (0LL, t.dueMs - now));

        // Such hosts watch for writing too, so a socket's handler fires at once, and only then.
        const short events = mode == Handlers::once ? (POLLIN | POLLOUT) : POLLIN;
        std::vector<pollfd> fds;
        for (const auto& w : watches)
            fds.push_back ({w.fd, events, 0});
        ::poll (fds.data(), fds.size(), static_cast<int> (wait));

        const auto ready = watches;
        for (size_t i = 0; i < ready.size(); ++i)
        {
            if (fds[i].revents == 0)
                continue;
            const auto it =
                std::find_if (watches.begin(), watches.end(),
                              [&] (const Watch& w) { return w.handler == ready[i].handler && w.fd == ready[i].fd; });
            if (it == watches.end())
                continue;
            if (mode == Handlers::once)
                watches.erase (it);
            ++calls;
            ready[i].handler->onFDIsSet (ready[i].fd);
        }
        runTimers (nowMs());
    }
}
} // namespace RawHost
