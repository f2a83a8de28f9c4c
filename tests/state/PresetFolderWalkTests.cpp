#include "PresetTestSupport.h"

#include "state/PresetFolderWalk.h"

#include <unistd.h>

// Linked folders in the presets folder are not followed, and the walk is bounded, so a link to
// "/", a loop or a huge folder never keeps the editor or the plug-in's load waiting.
namespace
{
bool link (const juce::File& linkFile, const juce::String& target)
{
    linkFile.getParentDirectory().createDirectory();
    return ::symlink (target.toRawUTF8(), linkFile.getFullPathName().toRawUTF8()) == 0;
}

// Every entry under a folder without following any link, as the reference the walk is held to.
int realEntriesUnder (const juce::File& folder)
{
    return folder.findChildFiles (juce::File::findFilesAndDirectories, true, "*", juce::File::FollowSymlinks::no)
        .size();
}
} // namespace

TEST_F (PresetStoreTest, linkedFoldersAreNotFollowedAndTheWalkLooksAtEachRealEntryOnce)
{
    const auto root = presetsFolder();
    root.getChildFile ("Factory").deleteRecursively();
    writeFile (root.getChildFile ("User/Bass.tam"), "x");
    writeFile (root.getChildFile ("Extra/Deeper/Pad.tam"), "x");

    const std::pair<const char*, juce::String> links[]{
        {"User/to root", "/"},
        {"User/to usr", "/usr"},
        {"User/loop", root.getChildFile ("User").getFullPathName()},
        {"Extra/Deeper/up", root.getFullPathName()},
        {"Extra/relative loop", ".."},
        {"Extra/dangling", "/nowhere/at/all"},
    };

    for (const auto& [name, target] : links)
        ASSERT_TRUE (link (root.getChildFile (name), target)) << name;

    const juce::StringArray expected{"Extra/Deeper/Pad", "User/Bass"};
    EXPECT_EQ (store.listPresets(), expected);

    const auto walk = PresetFolderWalk::walk (root, ".tam", {});
    EXPECT_TRUE (walk.complete);
    EXPECT_EQ (walk.entriesVisited, realEntriesUnder (root)) << "each link counts once, as an entry";
    EXPECT_LE (walk.entriesVisited, 12);
}

TEST_F (PresetStoreTest, aLinkedPresetFileIsListedLikeAnyOther)
{
    const auto root = presetsFolder();
    const auto elsewhere = writeFile (home.folder.getChildFile ("shared/Lead.tam"), "x");
    ASSERT_TRUE (link (root.getChildFile ("User/Lead.tam"), elsewhere.getFullPathName()));

    EXPECT_TRUE (store.listPresets().contains ("User/Lead"));
}

TEST (PresetFolderWalk, stopsAtItsDepthAndEntryLimits)
{
    TemporaryHome home;
    const auto top = home.folder.getChildFile ("walk");
    auto deep = top;
    for (int level = 0; level < 6; ++level)
    {
        deep = deep.getChildFile ("level " + juce::String (level));
        deep.createDirectory();
        deep.getChildFile ("at " + juce::String (level) + ".tam").create();
    }

    const auto shallow = PresetFolderWalk::walk (top, ".tam", {3, 1000});
    EXPECT_FALSE (shallow.complete);
    EXPECT_EQ (shallow.relativePaths.size(), 3) << shallow.relativePaths.joinIntoString ("|");
    EXPECT_TRUE (shallow.relativePaths.contains ("level 0/level 1/level 2/at 2.tam"));

    const auto everything = PresetFolderWalk::walk (top, ".tam", {8, 1000});
    EXPECT_TRUE (everything.complete);
    EXPECT_EQ (everything.relativePaths.size(), 6);
    EXPECT_EQ (everything.entriesVisited, 12);

    for (const auto limit : {1, 5, 11})
    {
        const auto cut = PresetFolderWalk::walk (top, ".tam", {8, limit});
        EXPECT_FALSE (cut.complete) << limit;
        EXPECT_EQ (cut.entriesVisited, limit);
        EXPECT_LE (cut.relativePaths.size(), limit);
    }
}

TEST (PresetFolderWalk, aMissingFolderGivesNothing)
{
    TemporaryHome home;
    const auto walk = PresetFolderWalk::walk (home.folder.getChildFile ("missing"), ".tam", {});
    EXPECT_TRUE (walk.relativePaths.isEmpty());
    EXPECT_EQ (walk.entriesVisited, 0);
}
