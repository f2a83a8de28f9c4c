#include "DuringNextFlush.h"
#include "PresetTestSupport.h"

#include "parameters/ParameterIds.h"
#include "state/EmbeddedResources.h"
#include "state/WriterTemporaries.h"

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace ids = ParameterIds;

namespace
{
// File names are bytes: these helpers never turn one into text.
struct RawTree
{
    std::string root;

    std::string pathOf (const std::string& relative) const { return root + "/" + relative; }

    void plant (const std::string& relative, const std::string& bytes, juce::Time written) const
    {
        const auto path = pathOf (relative);
        const auto descriptor = ::open (path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE (descriptor, 0) << relative;
        ASSERT_EQ (::write (descriptor, bytes.data(), bytes.size()), static_cast<ssize_t> (bytes.size()));
        ::close (descriptor);
        backDate (path, written);
    }

    // The entry's bytes, or nothing when it is gone.
    bool read (const std::string& relative, std::string& bytes) const
    {
        const auto descriptor = ::open (pathOf (relative).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);

        if (descriptor < 0)
            return false;

        bytes.clear();
        char buffer[512];
        for (auto length = ::read (descriptor, buffer, sizeof (buffer)); length > 0;
             length = ::read (descriptor, buffer, sizeof (buffer)))
            bytes.append (buffer, static_cast<size_t> (length));

        ::close (descriptor);
        return true;
    }

    static void backDate (const std::string& path, juce::Time written)
    {
        const auto seconds = written.toMilliseconds() / 1000;
        const timeval times[2]{{static_cast<time_t> (seconds), 0}, {static_cast<time_t> (seconds), 0}};
        ASSERT_EQ (::utimes (path.c_str(), times), 0) << path;
    }
};

// A name for a message, its bytes outside printable ASCII as \xNN.
std::string shown (const std::string& name)
{
    std::string text;

    for (const auto byte : name)
    {
        const auto value = static_cast<unsigned char> (byte);

        if (value >= 0x20 && value < 0x7f)
        {
            text += byte;
            continue;
        }

        static constexpr char hex[] = "0123456789ABCDEF";
        text += "\\x";
        text += hex[value >> 4];
        text += hex[value & 0xf];
    }

    return text;
}

juce::MemoryBlock shippedBytesOf (const juce::String& fileName)
{
    for (const auto& preset : EmbeddedResources::factoryPresets())
        if (preset.fileName == fileName)
            return {preset.data, static_cast<size_t> (preset.size)};

    return {};
}
} // namespace

// Names as archives from other systems hold them: bytes of another encoding, forms UTF-8
// forbids, an overlong "/" that a lenient decoder reads as a folder separator. The sweep takes
// each name as the folder read gave it and acts only inside its own folder: a name that is not
// well-formed UTF-8 is never the writer's, and none reaches a visible preset or a file elsewhere.
TEST_F (PresetStoreTest, theTemporarySweepActsOnTheExactBytesOfEachNameAndOnlyInItsOwnFolder)
{
    const RawTree tree{presetsFolder().getFullPathName().toStdString()};
    const auto anHourAgo = juce::Time::getCurrentTime() - juce::RelativeTime::hours (1);

    enum Goes
    {
        never,
        inUser,
        inFactory
    };
    const struct
    {
        std::string path;
        Goes goes;
    } cases[]{
        // The writer's own, stale: still swept.
        {"User/.Drum_temp1a.tam", inUser},
        {"Factory/.Default_temp2b.tam", inFactory},
        // Where an overlong "/" leads (visible presets, a file one folder up), and those names.
        {"User/Drum_temp1.tam", never},
        {"User/.\xC0\xAF"
         "Drum_temp1.tam",
         never},
        {"User/.\xE0\x80\xAF"
         "Drum_temp1.tam",
         never},
        {"Loose_temp2.tam", never},
        {"Factory/.\xC0\xAF..\xC0\xAF"
         "Loose_temp2.tam",
         never},
        {"User/.\xC0\xAF..\xC0\xAF"
         "Loose_temp2.tam",
         never},
        {"Factory/Lead_temp3.tam", never},
        {"User/.\xC0\xAF..\xC0\xAF"
         "Factory\xC0\xAF"
         "Lead_temp3.tam",
         never},
        // Lone bytes of other encodings, and what UTF-8 forbids.
        {"User/.\xC0 la carte_temp1.tam", never},
        {"User/.Caf\xE9_temp1a.tam", never},
        {"User/.\x80_temp2.tam", never},
        {"User/.\xBA_temp3.tam", never},
        {"User/.Bass\xFF_temp4.tam", never},
        {"Factory/.\xE0 la mode_temp5.tam", never},
        {"Factory/.\xED\xA0\x80_temp6.tam", never},
        {"User/.\xF4\x90\x80\x80_temp7.tam", never},
        {"User/.\xC1\xA1_temp8.tam", never},
    };

    const struct
    {
        const char* when;
        std::function<void()> act;
        bool inUser, inFactory;
    } triggers[]{
        {"saving a user preset",
         [this]
         {
             juce::String saved;
             ASSERT_EQ (store.saveUserPreset ("Other", saved).status(), PresetSaveStatus::ok);
         },
         true, false},
        {"a first start",
         [this]
         {
             FactoryPresetInstaller::installedThisProcess() = false;
             PresetStore firstOfAProcess (owner.tree, "Quarn");
         },
         false, true},
        {"listing the presets", [this] { store.listPresets(); }, true, true},
    };

    const auto bytesOf = [] (const std::string& path) { return "<QuarnParams/><!-- " + path + " -->"; };

    for (const auto& trigger : triggers)
    {
        SCOPED_TRACE (trigger.when);

        for (const auto& c : cases)
            tree.plant (c.path, bytesOf (c.path), anHourAgo);

        trigger.act();

        for (const auto& c : cases)
        {
            const auto gone = (c.goes == inUser && trigger.inUser) || (c.goes == inFactory && trigger.inFactory);
            std::string bytes;
            const auto present = tree.read (c.path, bytes);

            if (gone)
            {
                EXPECT_FALSE (present) << shown (c.path) << " stays";
            }
            else
            {
                EXPECT_TRUE (present) << shown (c.path) << " went";
                EXPECT_EQ (bytes, bytesOf (c.path)) << shown (c.path);
            }

            ::unlink (tree.pathOf (c.path).c_str());
        }
    }
}

// A save that stalls between its first byte and its commit (a slow disk, a host held up) while
// its temporary file looks older than the sweep's limit (a file server whose clock runs behind):
// another instance's sweep leaves that file alone, and the save commits and says so. Only what a
// killed save left goes by age.
TEST_F (PresetStoreTest, aSaveUnderWayKeepsItsTemporaryFileHoweverOldItLooks)
{
    ParameterOwner otherOwner;
    PresetStore other (otherOwner.tree, "Quarn");
    const auto factoryDefault = presetsFolder().getChildFile ("Factory/Default.tam");
    const auto shipped = shippedBytesOf ("Default.tam");
    ASSERT_GT (shipped.getSize(), 0u);

    // Each writer says whether its file was put in place, and with what it meant to write.
    const std::function<bool()> userSave = [this]
    {
        owner.set (ids::grit, 1.0f);
        juce::String saved;
        const auto result = store.saveUserPreset ("Live", saved);
        EXPECT_EQ (result.status(), PresetSaveStatus::ok);
        return result.status() == PresetSaveStatus::ok && presetsFolder()
                                                              .getChildFile ("User/Live.tam")
                                                              .loadFileAsString()
                                                              .contains ("<PARAM id=\"grit\" value=\"1.0\"/>");
    };
    const std::function<bool()> factoryRepair = [&]
    {
        writeFile (factoryDefault, "<QuarnParams/>");
        EXPECT_EQ (FactoryPresetInstaller::installInto (factoryDefault.getParentDirectory()), PresetSaveCause::unknown);
        return bytesOf (factoryDefault) == shipped;
    };
    const std::function<void()> listing = [&] { other.listPresets(); };
    const std::function<void()> saving = [&]
    {
        juce::String saved;
        EXPECT_EQ (other.saveUserPreset ("Other", saved).status(), PresetSaveStatus::ok);
    };
    const std::function<void()> firstStart = [&]
    {
        FactoryPresetInstaller::installedThisProcess() = false;
        PresetStore firstOfAProcess (otherOwner.tree, "Quarn");
    };

    const struct
    {
        const char* what;
        const std::function<bool()>& write;
        const char* temporaryStart;
        const std::function<void()>& sweep;
        juce::RelativeTime looksOlderBy;
    } cases[]{
        {"a user preset's save, another instance listing", userSave, ".Live_temp", listing,
         juce::RelativeTime::minutes (11)},
        {"a user preset's save, another instance saving", userSave, ".Live_temp", saving, juce::RelativeTime::days (1)},
        {"a factory preset's repair, another instance listing", factoryRepair, ".Default_temp", listing,
         juce::RelativeTime::hours (1)},
        {"a factory preset's repair, another process's first start", factoryRepair, ".Default_temp", firstStart,
         juce::RelativeTime::days (30)},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::File temporary;
        auto keptThroughTheSweep = false;

        DuringNextFlush stall (
            [&] (const juce::File& flushed)
            {
                temporary = flushed;
                RawTree::backDate (flushed.getFullPathName().toStdString(),
                                   juce::Time::getCurrentTime() - c.looksOlderBy);
                c.sweep();
                keptThroughTheSweep = flushed.existsAsFile();
            });

        EXPECT_TRUE (c.write()) << "the save's file is in place";
        ASSERT_TRUE (stall.ran());
        EXPECT_TRUE (temporary.getFileName().startsWith (c.temporaryStart)) << temporary.getFullPathName();
        EXPECT_TRUE (WriterTemporaries::isTemporaryName (temporary.getFileName().toRawUTF8()));
        EXPECT_TRUE (keptThroughTheSweep);
        EXPECT_FALSE (temporary.exists()) << "left behind";
    }
}
