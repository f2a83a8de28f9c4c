#pragma once

#include <string>
#include <sys/types.h>

namespace RawHost
{
// An X server of this process's own (Xvfb picks a free display number itself), so that windows
// of tests running beside it can neither cover the editor nor take its pointer events. DISPLAY
// points at it while it lives.
class PrivateDisplay
{
public:
    PrivateDisplay();
    ~PrivateDisplay();
    PrivateDisplay (const PrivateDisplay&) = delete;
    PrivateDisplay& operator= (const PrivateDisplay&) = delete;

    bool started() const { return !name.empty(); }
    const std::string& displayName() const { return name; }

private:
    pid_t server = -1;
    std::string name;
};
} // namespace RawHost
