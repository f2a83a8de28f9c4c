#include "PresetTestSupport.h"

#include "state/PresetFolderWalk.h"

#include <sys/stat.h>
#include <unistd.h>

// Linked folders are followed where the user put them (a User folder linked to a synced one),
// but a folder reached twice by its real path is entered once and a link to a folder holding it
// ("/", back to an outer folder) is not entered, and the walk stays bounded, so a loop or a huge
// folder never keeps the editor or the plug-in's load waiting.
namespace
{
bool link (const juce::File& linkFile, const juce::String& target)
{
    linkFile.getParentDirectory().createDirectory();
    return ::symlink (target.toRawUTF8(), linkFile.getFullPathName().toRawUTF8()) == 0;
}
} // namespace

TEST_F (PresetStoreTest, aLinkedUserFolderListsItsPresetsAndTakesNewOnes)
{
    const auto root = presetsFolder();
    const auto synced = home.folder.getChildFile ("Sync/Quarn Presets");
    writeFile (synced.getChildFile ("Bass.tam"), "x");
    writeFile (synced.getChildFile ("Sub/Pad.tam"), "x");
    ASSERT_TRUE (root.getChildFile ("User").deleteRecursively());
    ASSERT_TRUE (link (root.getChildFile ("User"), synced.getFullPathName()));

    auto listed = store.listPresets();
    EXPECT_TRUE (listed.contains ("User/Bass")) << listed.joinIntoString ("|");
    EXPECT_TRUE (listed.contains ("User/Sub/Pad")) << listed.joinIntoString ("|");

    juce::String saved;
    ASSERT_TRUE (store.saveUserPreset ("Lead", saved).wasOk());
    EXPECT_TRUE (synced.getChildFile ("Lead.tam").existsAsFile());
    EXPECT_TRUE (store.listPresets().contains ("User/Lead"));
    EXPECT_TRUE (store.loadPresetFile (store.resolvePresetPath ("User/Lead")));
}

TEST_F (PresetStoreTest, linksAreFollowedButNoFolderIsEnteredTwiceAndNoneThatHoldsTheLink)
{
    const auto root = presetsFolder();
    root.getChildFile ("Factory").deleteRecursively();
    writeFile (root.getChildFile ("User/Bass.tam"), "x");
    writeFile (root.getChildFile ("Extra/Deeper/Pad.tam"), "x");
    const auto shared = home.folder.getChildFile ("shared");
    writeFile (shared.getChildFile ("Keys.tam"), "x");

    const struct
    {
        const char* name;
        juce::String target;
        bool listsItsPresets;
    } links[]{
        {"Linked", shared.getFullPathName(), true},
        {"Linked2", shared.getFullPathName(), false},
        {"User/to User", root.getChildFile ("User").getFullPathName(), false},
        {"User/to root", "/", false},
        {"User/to the presets folder", root.getFullPathName(), false},
        {"User/to an outer folder", home.folder.getChildFile (".config").getFullPathName(), false},
        {"User/to home", home.folder.getFullPathName(), false},
        {"Extra/Deeper/up", "../..", false},
        {"Extra/relative loop", "..", false},
        {"Extra/dangling", "/nowhere/at/all", false},
        {"Extra/to Deeper", root.getChildFile ("Extra/Deeper").getFullPathName(), false},
    };

    for (const auto& l : links)
        ASSERT_TRUE (link (root.getChildFile (l.name), l.target)) << l.name;

    // The first link in code-point order of the paths ("Linked/" before "Linked2/") lists it, once.
    const juce::StringArray expected{"Extra/Deeper/Pad", "Linked/Keys", "User/Bass"};
    EXPECT_EQ (store.listPresets().joinIntoString ("|"), expected.joinIntoString ("|"));

    const auto walk = PresetFolderWalk::walk (root, ".tam", {});
    EXPECT_TRUE (walk.complete);
    EXPECT_LE (walk.entriesVisited, 20) << "no walk through the disk";
}

// A crash during a save leaves the writer's temporary file; users and sync tools keep hidden
// files of their own. None is a preset: not listed, not loadable, and left alone (a writer's
// leftover goes only once it is stale).
TEST_F (PresetStoreTest, hiddenFilesAndFoldersAreNeverListedNorLoadedAndAreLeftAlone)
{
    const auto root = presetsFolder();
    writeFile (root.getChildFile ("User/Bass.tam"), "x");
    const juce::StringArray hidden{"User/.Bass_temp1a2b3c4d.tam", "User/.hidden.tam", "Factory/.Default_temp5e6f.tam",
                                   "User/.stversions/Bass~20261213.tam", ".Loose_temp77.tam"};
    for (const auto& path : hidden)
        writeFile (root.getChildFile (path), "<QuarnParams/>");

    const auto listed = store.listPresets();
    EXPECT_TRUE (listed.contains ("User/Bass"));
    for (const auto& name : listed)
        EXPECT_FALSE (name.startsWithChar ('.') || name.contains ("/.")) << name;

    for (const auto& path : hidden)
    {
        const auto name = path.upToLastOccurrenceOf (".tam", false, false);
        EXPECT_EQ (store.resolvePresetPath (name), "") << name;
    }
    EXPECT_EQ (store.resolvePresetPath (".Bass_temp1a2b3c4d"), "");

    juce::String saved;
    ASSERT_TRUE (store.saveUserPreset ("Bass", saved).wasOk());
    for (const auto& path : hidden)
        EXPECT_TRUE (root.getChildFile (path).existsAsFile()) << path;
}

// An unreadable folder is reported, so the editor can say why its presets are missing.
TEST_F (PresetStoreTest, anUnreadablePresetFolderIsReportedByTheListing)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "file permissions deny nothing to root";

    const auto user = presetsFolder().getChildFile ("User");
    writeFile (user.getChildFile ("Bass.tam"), "x");
    ASSERT_EQ (::chmod (user.getFullPathName().toRawUTF8(), 0300), 0);

    juce::StringArray unreadable;
    const auto listed = store.listPresets (&unreadable);
    ::chmod (user.getFullPathName().toRawUTF8(), 0755);

    EXPECT_EQ (unreadable, juce::StringArray ("User"));
    EXPECT_TRUE (listed.contains ("Factory/Default"));

    store.listPresets (&unreadable);
    EXPECT_TRUE (unreadable.isEmpty());
}

TEST_F (PresetStoreTest, aLinkedPresetFileIsListedLikeAnyOther)
{
    const auto root = presetsFolder();
    const auto elsewhere = writeFile (home.folder.getChildFile ("shared/Lead.tam"), "x");
    ASSERT_TRUE (link (root.getChildFile ("User/Lead.tam"), elsewhere.getFullPathName()));

    EXPECT_TRUE (store.listPresets().contains ("User/Lead"));
}

// Six levels, each with one preset, as real folders or as a chain of links to folders
// elsewhere: the limits hold either way.
TEST (PresetFolderWalk, stopsAtItsDepthAndEntryLimits)
{
    for (const auto linked : {false, true})
    {
        SCOPED_TRACE (linked ? "linked folders" : "real folders");
        TemporaryHome home;
        const auto top = home.folder.getChildFile ("walk");
        top.createDirectory();
        auto previous = top;
        for (int level = 0; level < 6; ++level)
        {
            const auto name = "level " + juce::String (level);
            const auto next =
                linked ? home.folder.getChildFile ("elsewhere " + juce::String (level)) : previous.getChildFile (name);
            next.createDirectory();
            next.getChildFile ("at " + juce::String (level) + ".tam").create();
            if (linked)
            {
                ASSERT_TRUE (link (previous.getChildFile (name), next.getFullPathName()));
            }
            previous = next;
        }

        const auto shallow = PresetFolderWalk::walk (top, ".tam", {3, 1000});
        EXPECT_FALSE (shallow.complete);
        EXPECT_EQ (shallow.relativePaths.size(), 3) << shallow.relativePaths.joinIntoString ("|");
        EXPECT_TRUE (shallow.relativePaths.contains ("level 0/level 1/level 2/at 2.tam"));
        EXPECT_EQ (shallow.cutFolders, juce::StringArray ("level 0/level 1/level 2/level 3"));

        const auto everything = PresetFolderWalk::walk (top, ".tam", {8, 1000});
        EXPECT_TRUE (everything.complete);
        EXPECT_EQ (everything.relativePaths.size(), 6);
        EXPECT_EQ (everything.entriesVisited, 12);
        EXPECT_TRUE (everything.cutFolders.isEmpty());

        for (const auto limit : {1, 5, 11})
        {
            const auto cut = PresetFolderWalk::walk (top, ".tam", {8, limit});
            EXPECT_FALSE (cut.complete) << limit;
            EXPECT_EQ (cut.entriesVisited, limit);
            EXPECT_LE (cut.relativePaths.size(), limit);
            EXPECT_EQ (cut.cutFolders.size(), 1) << limit;
        }
    }
}

TEST (PresetFolderWalk, aMissingFolderGivesNothing)
{
    TemporaryHome home;
    const auto walk = PresetFolderWalk::walk (home.folder.getChildFile ("missing"), ".tam", {});
    EXPECT_TRUE (walk.relativePaths.isEmpty());
    EXPECT_EQ (walk.entriesVisited, 0);
}

// A tree that runs out is named where it did and hides nothing of the trees walked apart from
// it; a folder below the depth bound is named as well.
TEST (PresetFolderWalk, eachFirstFolderIsBoundedOnItsOwnAndEveryCutIsNamed)
{
    TemporaryHome home;
    const auto top = home.folder.getChildFile ("walk");
    for (int i = 0; i < 30; ++i)
        top.getChildFile ("User/Old/" + juce::String (i) + ".tam").create();
    for (const auto* name : {"Factory/a.tam", "Factory/b.tam", "Factory/c.tam", "Extra/x.tam", "y.tam"})
        top.getChildFile (name).create();

    const auto apart = PresetFolderWalk::walk (top, ".tam", {8, 20}, {"Factory", "User"});
    EXPECT_FALSE (apart.complete);
    EXPECT_EQ (apart.cutFolders, juce::StringArray ("User/Old"));
    for (const auto* name : {"Factory/a.tam", "Factory/b.tam", "Factory/c.tam", "Extra/x.tam", "y.tam"})
        EXPECT_TRUE (apart.relativePaths.contains (name)) << name;

    const auto shared = PresetFolderWalk::walk (top, ".tam", {8, 20});
    EXPECT_FALSE (shared.complete);
    EXPECT_EQ (shared.entriesVisited, 20);
    EXPECT_EQ (shared.cutFolders.size(), 1);

    const auto shallow = PresetFolderWalk::walk (top, ".tam", {1, 1000}, {"Factory", "User"});
    EXPECT_FALSE (shallow.complete);
    EXPECT_EQ (shallow.cutFolders, juce::StringArray ("User/Old"));
    EXPECT_TRUE (shallow.relativePaths.contains ("Factory/a.tam"));

    const auto whole = PresetFolderWalk::walk (top, ".tam", {8, 1000}, {"Factory", "User"});
    EXPECT_TRUE (whole.complete);
    EXPECT_TRUE (whole.cutFolders.isEmpty());
    EXPECT_EQ (whole.relativePaths.size(), 35);
}

// The listing as the browser gets it: a User folder with 25,000 files in a folder of its own, or
// with 1,050 linked folders of 20 presets each, hides none of the factory presets, and the folder
// whose contents went over the bound is named: the huge folder, or User holding all the links.
TEST_F (PresetStoreTest, aHugeUserFolderHidesNoFactoryPresetAndIsNamedAsCut)
{
    const struct
    {
        const char* what;
        int folders, presetsEach;
        bool linked;
        const char* named;
    } rows[]{
        {"one folder of 25,000 presets", 1, 25000, false, "User/Old"},
        {"1,050 linked folders of 20 presets", 1050, 20, true, "User"},
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        const auto user = presetsFolder().getChildFile ("User");
        const auto outside = home.folder.getChildFile ("Synced");
        for (int f = 0; f < row.folders; ++f)
        {
            const auto name = row.folders == 1 ? juce::String ("Old") : "w" + juce::String (f).paddedLeft ('0', 4);
            const auto folder = row.linked ? outside.getChildFile (name) : user.getChildFile (name);
            ASSERT_TRUE (folder.createDirectory());
            if (row.linked)
            {
                ASSERT_TRUE (link (user.getChildFile (name), folder.getFullPathName()));
            }
            for (int i = 0; i < row.presetsEach; ++i)
                if (!folder.getChildFile ("Old " + juce::String (i) + ".tam").create())
                    FAIL() << "cannot fill " << folder.getFullPathName();
        }
        writeFile (presetsFolder().getChildFile ("Extra/Keys.tam"), "x");

        juce::StringArray unreadable, cut;
        const auto listed = store.listPresets (&unreadable, &cut);
        auto factory = 0;
        for (const auto& name : listed)
            factory += name.startsWith ("Factory/") ? 1 : 0;

        EXPECT_EQ (factory, 15);
        EXPECT_TRUE (listed.contains ("Extra/Keys"));
        EXPECT_TRUE (unreadable.isEmpty());
        EXPECT_EQ (cut, juce::StringArray (row.named));

        ASSERT_TRUE (user.deleteRecursively());
        ASSERT_TRUE (user.createDirectory());
        outside.deleteRecursively();
        store.listPresets (&unreadable, &cut);
        EXPECT_TRUE (cut.isEmpty());
    }
}

// A tree that runs out names the folder whose contents took it over its bound, where the user
// would go to thin it out, not whichever folder the count happened to end in.
TEST (PresetFolderWalk, aCutTreeNamesTheFolderWhoseContentsWentOverItsBound)
{
    struct Folder
    {
        juce::String path;
        int presets;
    };

    const auto many = [] (const juce::String& prefix, int count, int presets)
    {
        std::vector<Folder> folders;
        for (int i = 0; i < count; ++i)
            folders.push_back ({prefix + juce::String (i).paddedLeft ('0', 2), presets});
        return folders;
    };

    const struct
    {
        const char* what;
        std::vector<Folder> folders;
        bool linked; // each folder a link in its parent to a folder outside
        const char* named;
    } rows[]{
        {"one folder too large", {{"User/Old", 80}}, false, "User/Old"},
        {"one folder too large, deeper down", {{"User/A/B/C", 80}, {"User/Loose", 3}}, false, "User/A/B/C"},
        {"many small linked folders", many ("User/w", 30, 5), true, "User"},
        {"many small folders", many ("User/w", 30, 5), false, "User"},
        {"two folders that only together go over", {{"User/A/x", 35}, {"User/A/y", 35}}, false, "User/A"},
        {"presets loose in the tree's own folder", {{"User", 80}}, false, "User"},
        {"many small folders beside the two trees", many ("Extra/w", 30, 5), false, "Extra"},
    };

    for (const auto& row : rows)
    {
        TemporaryHome home;
        const auto top = home.folder.getChildFile ("walk");
        top.getChildFile ("Factory/a.tam").create();
        for (const auto& folder : row.folders)
        {
            auto place = top.getChildFile (folder.path);
            if (row.linked)
            {
                const auto outside = home.folder.getChildFile ("outside").getChildFile (place.getFileName());
                ASSERT_TRUE (outside.createDirectory());
                ASSERT_TRUE (link (place, outside.getFullPathName()));
                place = outside;
            }
            for (int i = 0; i < folder.presets; ++i)
                ASSERT_TRUE (place.getChildFile (juce::String (i) + ".tam").create());
        }

        const auto walk = PresetFolderWalk::walk (top, ".tam", {8, 50}, {"Factory", "User"});
        EXPECT_FALSE (walk.complete) << row.what;
        EXPECT_EQ (walk.cutFolders, juce::StringArray (row.named)) << row.what;
        EXPECT_TRUE (walk.relativePaths.contains ("Factory/a.tam")) << row.what;
    }
}

// A folder named like a home folder ("~", "~root") is walked as itself, never as that home: its
// presets are listed and lead to their files, and nothing of the home folder is listed.
TEST_F (PresetStoreTest, aFolderNamedLikeAHomeFolderIsListedAsItself)
{
    writeFile (home.folder.getChildFile ("Decoy.tam"), "x");
    writeFile (home.folder.getChildFile ("Away/Decoy.tam"), "x");
    juce::StringArray expected;
    for (const auto* folder : {"~", "~root", "~nobody", "~/Away"})
    {
        const auto name = "User/" + juce::String (folder) + "/In";
        writeFile (presetsFolder().getChildFile (name + ".tam"), "x");
        expected.add (name);
    }
    expected.sort (false);

    juce::StringArray user;
    for (const auto& name : store.listPresets())
        if (name.startsWith ("User/"))
            user.add (name);

    EXPECT_EQ (user, expected);
    for (const auto& name : user)
        EXPECT_TRUE (juce::File (store.resolvePresetPath (name)).existsAsFile()) << name;
}

// JUCE takes a path starting with '~' for a home folder's, so such a name never stands for a
// file of the presets folder: it resolves to nothing, a file so named there is not listed, and a
// long one (which JUCE cannot place, and once recursed on without end) costs nothing more.
TEST_F (PresetStoreTest, aNameStartingWithATildeResolvesToNothingAndIsNotListed)
{
    const juce::String names[]{"~", "~root", "~nobody", "~" + juce::String::repeatedString ("a", 200),
                               "~" + juce::String::repeatedString ("b", 200) + "/In"};
    for (const auto& name : names)
    {
        SCOPED_TRACE (name);
        const auto file = writeFile (presetsFolder().getFullPathName() + "/" + name + ".tam", "x");
        ASSERT_TRUE (file.existsAsFile());

        for (const auto& asked : {name, "/" + name, name + ".tam"})
            EXPECT_TRUE (store.resolvePresetPath (asked).isEmpty()) << asked;
        EXPECT_FALSE (store.listPresets().contains (name));

        ASSERT_TRUE (file.deleteFile());
    }
}
