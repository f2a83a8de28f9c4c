#include "PrivateDisplay.h"

#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace RawHost
{
PrivateDisplay::PrivateDisplay()
{
    int ready[2];
    if (::pipe (ready) != 0)
        return;

    server = ::fork();
    if (server == 0)
    {
        ::close (ready[0]);
        // Its notes on display numbers already taken are no news; and the host's output ends with
        // the host, as does the server, even when the host crashes.
        if (const auto quiet = ::open ("/dev/null", O_WRONLY); quiet >= 0)
        {
            ::dup2 (quiet, STDOUT_FILENO);
            ::dup2 (quiet, STDERR_FILENO);
        }
        ::prctl (PR_SET_PDEATHSIG, SIGTERM);
        const auto fd = std::to_string (ready[1]);
        ::execlp ("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                  static_cast<char*> (nullptr));
        ::_exit (127);
    }
    ::close (ready[1]);

    // Xvfb writes the number once it accepts connections; end of file means it did not start.
    std::string number;
    char c = 0;
    while (server > 0 && ::read (ready[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close (ready[0]);

    if (!number.empty())
    {
        name = ":" + number;
        ::setenv ("DISPLAY", name.c_str(), 1);
    }
}

PrivateDisplay::~PrivateDisplay()
{
    if (server <= 0)
        return;
    ::kill (server, SIGTERM);
    ::waitpid (server, nullptr, 0);
}
} // namespace RawHost
