// Reading a file without ever waiting on it: whatever the path names when it is opened, only a
// regular file within the limit is read, and the answer comes at once.
#include "TemporaryHome.h"

#include "state/RegularFileRead.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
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
} // namespace
