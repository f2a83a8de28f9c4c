// Reading a file without ever waiting on it: whatever the path names when it is opened, only a
// regular file within the limit is read, and the answer comes at once.
#include "TemporaryHome.h"

#include "state/RegularFileRead.h"

#include <gtest/gtest.h>

#include <optional>

#include <cstring>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
using Outcome = RegularFileRead::Outcome;

TEST (RegularFileRead, onlyARegularFileWithinTheLimitIsReadAndNothingBlocks)
{
    TemporaryHome home;
    const auto folder = home.folder;
    const auto regular = folder.getChildFile ("preset.tam");
    ASSERT_TRUE (regular.replaceWithText ("0123456789"));
    ASSERT_TRUE (folder.getChildFile ("empty.tam").create().wasOk());
    ASSERT_EQ (::mkfifo (folder.getChildFile ("pipe.tam").getFullPathName().toRawUTF8(), 0644), 0);
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (folder.getChildFile ("zero.tam"), false));
    ASSERT_TRUE (regular.createSymbolicLink (folder.getChildFile ("linked.tam"), false));
    ASSERT_TRUE (folder.getChildFile ("folder.tam").createDirectory().wasOk());
    const auto socketPath = folder.getChildFile ("socket.tam").getFullPathName();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT ((size_t)socketPath.getNumBytesAsUTF8(), sizeof (address.sun_path));
    std::strcpy (address.sun_path, socketPath.toRawUTF8());
    const auto socketFd = ::socket (AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ (::bind (socketFd, (const sockaddr*)&address, sizeof (address)), 0);
    ::close (socketFd);
    ASSERT_EQ (::symlink ("loop.tam", folder.getChildFile ("loop.tam").getFullPathName().toRawUTF8()), 0);
    const auto closed = folder.getChildFile ("closed.tam");
    ASSERT_TRUE (closed.replaceWithText ("x"));
    ::chmod (closed.getFullPathName().toRawUTF8(), 0);

    const struct
    {
        juce::File file;
        size_t limit;
        Outcome outcome;
        const char* bytes;
    } cases[]{
        {regular, 10, Outcome::read, "0123456789"},
        {folder.getChildFile ("linked.tam"), 10, Outcome::read, "0123456789"},
        {folder.getChildFile ("empty.tam"), 10, Outcome::read, ""},
        {regular, 9, Outcome::tooLarge, ""},
        {folder.getChildFile ("pipe.tam"), 10, Outcome::notARegularFile, ""},
        {folder.getChildFile ("zero.tam"), 10, Outcome::notARegularFile, ""},
        {juce::File ("/dev/null"), 10, Outcome::notARegularFile, ""},
        {folder.getChildFile ("folder.tam"), 10, Outcome::notARegularFile, ""},
        {folder.getChildFile ("socket.tam"), 10, Outcome::notARegularFile, ""},
        {folder.getChildFile ("loop.tam"), 10, Outcome::notARegularFile, ""},
        {folder.getChildFile ("missing.tam"), 10, Outcome::missing, ""},
        {regular.getChildFile ("below a file.tam"), 10, Outcome::missing, ""},
        {closed, 10, geteuid() == 0 ? Outcome::read : Outcome::noPermission, geteuid() == 0 ? "x" : ""},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file.getFullPathName());
        juce::MemoryBlock bytes ("left over", 9);
        EXPECT_EQ (RegularFileRead::check (c.file, c.limit), c.outcome);
        EXPECT_EQ (RegularFileRead::read (c.file, c.limit, bytes), c.outcome);
        EXPECT_EQ (bytes.toString(), juce::String (c.bytes));
    }
}

// Whether a process of a new session, without a controlling terminal, has one after it read the
// slave of a new pseudo-terminal through a preset's link; or, with readThroughPlugIn false, after
// it opened that slave itself as any program does. Run in a child: the test process keeps its
// session. Nothing when no pseudo-terminal can be had here.
std::optional<bool> terminalTaken (const juce::File& link, bool readThroughPlugIn)
{
    const auto child = ::fork();
    if (child < 0)
        return std::nullopt;

    if (child == 0)
    {
        // 0: no terminal taken, 1: one taken, 2: no pseudo-terminal to be had.
        if (::setsid() < 0)
            ::_exit (2);
        const auto master = ::posix_openpt (O_RDWR | O_NOCTTY);
        if (master < 0 || ::grantpt (master) != 0 || ::unlockpt (master) != 0)
            ::_exit (2);
        const auto* slave = ::ptsname (master);
        if (slave == nullptr || ::symlink (slave, link.getFullPathName().toRawUTF8()) != 0)
            ::_exit (2);

        if (readThroughPlugIn)
        {
            juce::MemoryBlock bytes;
            RegularFileRead::read (link, 1024, bytes);
            RegularFileRead::check (link, 1024);
        }
        else if (::open (slave, O_RDONLY | O_NONBLOCK) < 0)
        {
            ::_exit (2);
        }

        const auto terminal = ::open ("/dev/tty", O_RDONLY | O_NOCTTY | O_NONBLOCK);
        ::_exit (terminal >= 0 ? 1 : 0);
    }

    int status = 0;
    ::waitpid (child, &status, 0);
    link.deleteFile();
    if (!WIFEXITED (status) || WEXITSTATUS (status) == 2)
        return std::nullopt;
    return WEXITSTATUS (status) == 1;
}

TEST (RegularFileRead, aTerminalLinkedInAsAPresetNeverBecomesTheControllingTerminal)
{
    TemporaryHome home;
    const auto link = home.folder.getChildFile ("terminal.tam");

    // The check can see a terminal taken: opening the slave without more takes it.
    const auto takenByAPlainOpen = terminalTaken (link, false);
    if (!takenByAPlainOpen.has_value() || !*takenByAPlainOpen)
        GTEST_SKIP() << "no pseudo-terminal here, or opening one never makes it the controlling terminal";

    EXPECT_EQ (terminalTaken (link, true), std::optional<bool> (false));
}
} // namespace
