#include "DuringNextFlush.h"

#include <dlfcn.h>
#include <mutex>
#include <string>
#include <unistd.h>

namespace
{
std::mutex armedLock;
DuringNextFlush::Step armed;
bool taken = false;

juce::File fileOf (int descriptor)
{
    char path[4096];
    const auto length = ::readlink (("/proc/self/fd/" + std::to_string (descriptor)).c_str(), path, sizeof (path) - 1);

    if (length <= 0)
        return {};

    path[length] = '\0';
    return juce::File (juce::String::fromUTF8 (path));
}
} // namespace

DuringNextFlush::DuringNextFlush (Step step)
{
    const std::lock_guard<std::mutex> hold (armedLock);
    armed = std::move (step);
    taken = false;
}

DuringNextFlush::~DuringNextFlush()
{
    const std::lock_guard<std::mutex> hold (armedLock);
    armed = nullptr;
}

bool DuringNextFlush::ran() const
{
    const std::lock_guard<std::mutex> hold (armedLock);
    return taken;
}

// Stands in for the C library's, which it calls in the end: the plug-in's code is linked into this
// test binary, so its writers' flushes come here first.
extern "C" int fsync (int descriptor)
{
    static const auto system = reinterpret_cast<int (*) (int)> (::dlsym (RTLD_NEXT, "fsync"));
    DuringNextFlush::Step step;

    {
        const std::lock_guard<std::mutex> hold (armedLock);
        std::swap (step, armed);
        taken = taken || step != nullptr;
    }

    if (step != nullptr)
        step (fileOf (descriptor));

    return system (descriptor);
}
