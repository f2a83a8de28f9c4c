/*
 * Tests how PresetStore saves user presets, using the PresetWriterTest fixture, whose save wrapper
 * sets the out-name to "stale" before each call. Each test sets up the preset folders on disk and
 * then saves. The setups include files where folders belong, tmpfs mounts that are full, read-only
 * or short of inodes, changed permissions, links and pipes. Each test checks the returned status
 * and cause, the name handed back, the bytes on disk, and that no temporary file stays. A helper
 * watches a folder with inotify to learn the writer's temporary names, which the cleanup tests and
 * the concurrent-save test then rely on.
 */
#include "PresetTestSupport.h"
#include "ScopedTmpfs.h"

#include "parameters/ParameterIds.h"
#include "state/Utf8Text.h"

#include <atomic>
#include <functional>
#include <thread>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ids = ParameterIds;

namespace
{
// Forwards result.status(), so every assertion on a save reads the same way.
PresetSaveStatus statusOf (const PresetSaveResult& result)
{
    return result.status();
}

// A complete preset in the layout the writer produces (XML header, blank line, CR LF line ends),
// used as the file a failing save must leave untouched.
juce::String existingPreset()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<QuarnParams>\r\n"
           "  <PARAM id=\"warm\" value=\"1.0\"/>\r\n</QuarnParams>\r\n";
}
} // namespace

struct PresetWriterTest : PresetStoreTest
{
    // Path of a user preset: the User subfolder of the presets folder with .tam added, so userFile
    // ("My Bass") is User/My Bass.tam.
    juce::File userFile (const juce::String& name) const
    {
        return presetsFolder().getChildFile ("User/" + name + ".tam");
    }

    // Setting savedName to "stale" first shows whether saveUserPreset wrote the out-name: failing
    // cases expect it emptied, passing ones expect "User/<cleaned name>".
    PresetSaveResult save (const juce::String& rawName)
    {
        savedName = "stale";
        return store.saveUserPreset (rawName, savedName);
    }

    // Every failure must leave the existing file byte for byte, and no temporary file beside it.
    void expectUnchanged (const juce::File& file, const juce::MemoryBlock& before) const
    {
        EXPECT_EQ (bytesOf (file), before);
        EXPECT_EQ (savedName, "");

        // Only the parent folder is searched, without recursion, for any name containing "_temp".
        for (const auto& child : file.getParentDirectory().findChildFiles (juce::File::findFiles, false, "*_temp*"))
            ADD_FAILURE() << "temporary file left behind: " << child.getFullPathName();
    }

    // Out-name of the last save made through save().
    juce::String savedName;
};

TEST_F (PresetWriterTest, aSavedPresetReloadsToTheSameValuesWithCrLfLineEnds)
{
    // Non-default values on several parameters, bypassOn among them, so a reload that skipped any
    // of them would show.
    owner.set (ids::inGainDb, 4.25f);
    owner.set (ids::clampCeilDb, -7.5f);
    owner.set (ids::releaseMs, 321.0f);
    owner.set (ids::inputHpf, 120.0f);
    owner.set (ids::mode, 1.0f);
    owner.set (ids::tube, 1.0f);
    owner.set (ids::safeLimiterMode, 2.0f);
    owner.set (ids::bypassOn, 1.0f);

    // Values are kept as strings, so the reload must give each value back exactly as printed, not
    // just close to it.
    juce::StringPairArray saved;
    for (const auto* id : trackedParameterIds)
        saved.set (id, juce::String (owner.value (id)));

    // Spaces around the typed name are trimmed: "  My Bass " saves as User/My Bass.
    ASSERT_EQ (statusOf (save ("  My Bass ")), PresetSaveStatus::ok);
    EXPECT_EQ (savedName, "User/My Bass");

    const auto text = userFile ("My Bass").loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<QuarnParams>\r\n  <PARAM id=\""));
    EXPECT_TRUE (text.endsWith ("</QuarnParams>\r\n"));
    // Once every CR LF pair is removed, no lone CR or LF may remain.
    EXPECT_EQ (text.replace ("\r\n", "").indexOfAnyOf ("\r\n"), -1) << "every line ends in CR LF";
    // The line count pins how many lines the writer emits, so adding or dropping a tracked
    // parameter changes it.
    EXPECT_EQ (juce::StringArray::fromLines (text).size(), 21);
    EXPECT_TRUE (text.contains ("<PARAM id=\"bypassOn\" value=\"1.0\"/>"));
    EXPECT_FALSE (text.contains ("isStateA"));

    // Each tracked parameter is moved to mid-range and bypass is switched off, so the load has to
    // restore every one of them.
    for (const auto* id : trackedParameterIds)
        owner.tree.getParameter (id)->setValueNotifyingHost (0.5f);
    owner.set (ids::bypassOn, 0.0f);

    ASSERT_TRUE (store.loadPresetFile (store.resolvePresetPath ("User/My Bass")));

    for (const auto* id : trackedParameterIds)
        EXPECT_EQ (juce::String (owner.value (id)), saved[id]) << id;
    EXPECT_EQ (owner.value (ids::bypassOn), 1.0f);
}

TEST_F (PresetWriterTest, overwritesAPresetOfTheSameName)
{
    ASSERT_EQ (statusOf (save ("Same")), PresetSaveStatus::ok);
    owner.set (ids::grit, 1.0f);
    // Typing ".tam" names the same file as leaving it off, so the second save replaces the first
    // and User holds one file.
    ASSERT_EQ (statusOf (save ("Same.tam")), PresetSaveStatus::ok);

    EXPECT_TRUE (userFile ("Same").loadFileAsString().contains ("<PARAM id=\"grit\" value=\"1.0\"/>"));
    EXPECT_EQ (presetsFolder().getChildFile ("User").getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST_F (PresetWriterTest, theNameShownTheFileWrittenAndTheNameListedAgree)
{
    // An existing Bass preset is in place; each typed name, however many extensions or stray
    // characters it carries, must map to a file that listPresets shows and resolvePresetPath
    // finds.
    const auto bass = writeFile (userFile ("Bass"), existingPreset());

    for (const auto* typed : {"Bass.tam.tam", "Bass.TAM.tam", "Bass.tam .", "Other.tam?"})
    {
        ASSERT_EQ (statusOf (save (typed)), PresetSaveStatus::ok) << typed;
        EXPECT_TRUE (store.listPresets().contains (savedName)) << typed;
        EXPECT_TRUE (juce::File (store.resolvePresetPath (savedName)).existsAsFile()) << typed;
    }

    // After the Factory entries, the list holds only User/Bass and User/Other: repeated or
    // mixed-case extensions, the trailing " ." and the "?" are all cleaned away.
    EXPECT_EQ (store.listPresets().joinIntoString ("|").fromFirstOccurrenceOf ("Factory/Warm Hug|", false, false),
               "User/Bass|User/Other");
    // userFile adds .tam, so this is User/Bass.tam.tam, which none of the names may have written.
    EXPECT_FALSE (userFile ("Bass.tam").exists());
}

TEST_F (PresetWriterTest, refusesNamesThatNameNoUserFile)
{
    // Empty, blank and dots-only names, reserved device names such as con and LPT1 (with or
    // without .tam) and a double dot all fail, and nothing is created in User.
    for (const auto* typed : {"", "   ", "...", "con", "a..b", "LPT1.tam"})
    {
        EXPECT_EQ (statusOf (save (typed)), PresetSaveStatus::invalidName) << typed;
        EXPECT_EQ (savedName, "") << typed;
    }

    EXPECT_EQ (presetsFolder().getChildFile ("User").getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

// The name dialog checks with validatePresetName before it saves: whatever it accepts saves under
// exactly the cleaned name, and whatever it refuses the save refuses too.
TEST_F (PresetWriterTest, theNameCheckAndTheSaveGiveOneAnswerForEveryName)
{
    // A fixed seed makes the 400 random names the same on every run, so a failure can be repeated.
    juce::Random random (20261220);
    // The pieces mix letters, space, dots, path separators and other reserved punctuation, a tab,
    // a non-ASCII letter, a character outside the basic plane, lone surrogate halves, and letters
    // that can spell CON.
    const juce::juce_wchar pieces[]{'a',  'B',  ' ',     '.',    '.',    '/', '\\', ':', '*', '"',
                                    '\t', 0xe9, 0x1f600, 0xd800, 0xdfff, 'C', 'O',  'N', '1'};
    int accepted = 0;

    for (int round = 0; round < 400; ++round)
    {
        juce::String typed;
        for (int n = random.nextInt ({1, 12}); --n >= 0;)
            typed << juce::String::charToString (pieces[random.nextInt ((int)std::size (pieces))]);
        // About one name in four gets the extension typed on, to check that both paths strip it
        // the same way.
        if (random.nextInt (4) == 0)
            typed << ".tam";

        juce::String cleaned, error;
        const auto valid = PresetStore::validatePresetName (typed, cleaned, error);
        const auto result = save (typed);

        // Validation and save must agree on every name; the error text is printed to show why
        // validation refused.
        ASSERT_EQ (result.wasOk(), valid) << typed << " (" << error << ")";
        if (!valid)
        {
            EXPECT_EQ (statusOf (result), PresetSaveStatus::invalidName) << typed;
            continue;
        }

        ++accepted;
        EXPECT_EQ (savedName, "User/" + cleaned);
        EXPECT_TRUE (store.listPresets().contains (savedName)) << typed;
        EXPECT_TRUE (userFile (cleaned).existsAsFile()) << typed;
        const auto bytes = cleaned.toStdString();
        // Even when lone surrogates were typed, the cleaned name must be valid UTF-8.
        EXPECT_TRUE (Utf8Text::isValid (bytes.data(), bytes.size())) << typed;
        // Deleting each file keeps a later round from merely overwriting a file left by an earlier
        // one.
        userFile (cleaned).deleteFile();
    }

    // At least 100 of the 400 names must be accepted, so the accepting branch is really exercised.
    EXPECT_GT (accepted, 100);
}

TEST_F (PresetWriterTest, aFileWhereTheUserFolderMustBeGivesAFolderError)
{
    // A plain file put where the User folder belongs makes the folder step fail, and that file
    // must keep its bytes.
    const auto userFolder = presetsFolder().getChildFile ("User");
    userFolder.deleteRecursively();
    writeFile (userFolder, "not a folder");
    const auto before = bytesOf (userFolder);

    EXPECT_EQ (statusOf (save ("My Bass")), PresetSaveStatus::presetFolderError);
    expectUnchanged (userFolder, before);
}

TEST_F (PresetWriterTest, aMissingUserFolderIsCreatedAgain)
{
    // A deleted User folder is recreated by the save rather than making it fail.
    presetsFolder().getChildFile ("User").deleteRecursively();

    EXPECT_EQ (statusOf (save ("My Bass")), PresetSaveStatus::ok);
    EXPECT_TRUE (userFile ("My Bass").existsAsFile());
}

TEST_F (PresetWriterTest, aFolderWhereThePresetMustBeGivesACommitError)
{
    const auto target = userFile ("My Bass");
    // Writing inside.txt under the target path makes that path a folder, so only the final commit
    // onto it can fail.
    const auto inside = writeFile (target.getChildFile ("inside.txt"), "kept");

    EXPECT_EQ (statusOf (save ("My Bass")), PresetSaveStatus::commitError);
    EXPECT_TRUE (target.isDirectory());
    expectUnchanged (inside, bytesOf (inside));
    // Only the folder is left in User, which shows the temporary file was removed after the failed
    // commit.
    EXPECT_EQ (target.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST_F (PresetWriterTest, aFullDiskGivesAWriteErrorAndKeepsTheExistingPreset)
{
    // A 64 KiB tmpfs is mounted over User, and the test goes on only when the mount succeeded.
    ScopedTmpfs disk (presetsFolder().getChildFile ("User"), "size=64k");
    SKIP_UNLESS_MOUNTED (disk);

    const auto existing = writeFile (userFile ("My Bass"), existingPreset());
    const auto before = bytesOf (existing);
    // The preset is written before the disk is filled, so the save finds an existing file and no
    // room for new bytes.
    ASSERT_TRUE (disk.fill());

    EXPECT_EQ (statusOf (save ("My Bass")), PresetSaveStatus::writeError);
    // A second save reads the cause, which must be diskFull; expectUnchanged then covers both
    // saves.
    EXPECT_EQ (store.saveUserPreset ("My Bass", savedName).cause, PresetSaveCause::diskFull);
    expectUnchanged (existing, before);
}

TEST_F (PresetWriterTest, aReadOnlyDiskGivesATemporaryFileErrorAndKeepsTheExistingPreset)
{
    ScopedTmpfs disk (presetsFolder().getChildFile ("User"), "size=64k");
    SKIP_UNLESS_MOUNTED (disk);

    const auto existing = writeFile (userFile ("My Bass"), existingPreset());
    const auto before = bytesOf (existing);
    // Remounting read-only makes creating the temporary file itself fail.
    ASSERT_TRUE (disk.remountReadOnly());

    EXPECT_EQ (statusOf (save ("My Bass")), PresetSaveStatus::temporaryFileError);
    expectUnchanged (existing, before);
}

TEST_F (PresetWriterTest, aReadOnlyPresetGivesNoWriteAccess)
{
    // Root ignores file permissions, so a read-only file would not refuse the save.
    if (geteuid() == 0)
        GTEST_SKIP() << "file permissions deny nothing to root";

    const auto existing = writeFile (userFile ("My Bass"), existingPreset());
    const auto before = bytesOf (existing);
    existing.setReadOnly (true);

    EXPECT_EQ (statusOf (save ("My Bass")), PresetSaveStatus::noWriteAccess);
    EXPECT_EQ (store.saveUserPreset ("My Bass", savedName).cause, PresetSaveCause::fileReadOnly);
    expectUnchanged (existing, before);
    existing.setReadOnly (false);
}

TEST_F (PresetWriterTest, aFullDiskNeverReplacesFactoryPresetsWithEmptyFiles)
{
    const auto factory = presetsFolder().getChildFile ("Factory");
    // Factory becomes its own 128 KiB tmpfs, so filling it affects only the factory presets.
    factory.deleteRecursively();
    ScopedTmpfs disk (factory, "size=128k");
    SKIP_UNLESS_MOUNTED (disk);

    // Resetting installedThisProcess makes the next PresetStore install the factory presets as on
    // a first start; that install writes 15 files.
    FactoryPresetInstaller::installedThisProcess() = false;
    PresetStore firstProcess (owner.tree, "Quarn");
    ASSERT_EQ (factory.getNumberOfChildFiles (juce::File::findFiles), 15);

    // With a user-edited Default.tam and a full disk, the next install must leave every file,
    // edited or not, byte for byte, and must not truncate any of them.
    writeFile (factory.getChildFile ("Default.tam"), "edited by the user");
    ASSERT_TRUE (disk.fill());

    std::map<juce::String, juce::MemoryBlock> before;
    for (const auto& file : factory.findChildFiles (juce::File::findFiles, false, "*.tam"))
        before[file.getFileName()] = bytesOf (file);

    FactoryPresetInstaller::installedThisProcess() = false;
    PresetStore nextProcess (owner.tree, "Quarn");

    for (const auto& [name, bytes] : before)
        EXPECT_EQ (bytesOf (factory.getChildFile (name)), bytes) << name;
    // The writer's temporary names start with a dot, so ".*" finds any that are left over.
    EXPECT_EQ (factory.findChildFiles (juce::File::findFiles, false, ".*").size(), 0)
        << "no temporary file left behind";
}

// Each cause of a failed save comes with its own detail, so the editor can name it; the stored
// codes keep their meaning.
TEST_F (PresetWriterTest, eachDiskTroubleIsReportedWithItsCauseAndKeepsTheExistingPreset)
{
    const auto user = presetsFolder().getChildFile ("User");
    // Each case mounts its own tmpfs over User and runs arrange to cause the trouble. It names the
    // status and cause that every save must then report. For a read-only mount the status depends
    // on the effective user, while the cause stays diskReadOnly.
    const struct
    {
        const char* name;
        const char* options;
        std::function<bool (ScopedTmpfs&)> arrange;
        PresetSaveStatus status;
        PresetSaveCause cause;
    } cases[]{
        {"a full disk", "size=64k", [] (ScopedTmpfs& disk) { return disk.fill(); }, PresetSaveStatus::writeError,
         PresetSaveCause::diskFull},
        {"no free file entries", "size=1m,nr_inodes=8",
         [&] (ScopedTmpfs&)
         {
             // With nr_inodes=8 the filler files use up the inodes, and arrange reports success
             // only once one more create fails.
             for (int i = 0; i < 16; ++i)
                 user.getChildFile ("filler " + juce::String (i)).create();
             return !user.getChildFile ("one more").create().wasOk();
         },
         PresetSaveStatus::temporaryFileError, PresetSaveCause::noFreeFileEntries},
        {"a read-only disk", "size=64k", [] (ScopedTmpfs& disk) { return disk.remountReadOnly(); },
         geteuid() == 0 ? PresetSaveStatus::temporaryFileError : PresetSaveStatus::noWriteAccess,
         PresetSaveCause::diskReadOnly},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ScopedTmpfs disk (user, c.options);
        SKIP_UNLESS_MOUNTED (disk);

        const auto existing = writeFile (userFile ("My Bass"), existingPreset());
        const auto before = bytesOf (existing);
        ASSERT_TRUE (c.arrange (disk));

        // Overwriting the existing preset and creating a new one must fail alike, keep the old
        // file and leave no New One.
        for (const auto* name : {"My Bass", "New One"})
        {
            const auto result = save (name);
            EXPECT_EQ (statusOf (result), c.status) << name;
            EXPECT_EQ (result.cause, c.cause) << name;
            expectUnchanged (existing, before);
            EXPECT_FALSE (userFile ("New One").exists());
        }
    }
}

// Folders of another owner or with changed permissions (only without root's privileges, so
// CTest runs this once more as an unprivileged user).
TEST_F (PresetWriterTest, aReadOnlyPresetFolderOrAClosedOneIsToldByItsCause)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "file permissions deny nothing to root";

    const auto root = presetsFolder();
    const auto user = root.getChildFile ("User");
    const auto existing = writeFile (userFile ("My Bass"), existingPreset());
    const auto before = bytesOf (existing);

    // Mode 0555 keeps User readable but not writable, for overwrites and new names alike. Mode
    // 0000 on the presets folder shuts off everything below it. An empty folder marks the case
    // where only the preset file is made read-only.
    const struct
    {
        const char* name;
        juce::File folder;
        int mode;
        const char* typed;
        PresetSaveStatus status;
        PresetSaveCause cause;
    } cases[]{
        {"overwriting in a read-only User folder", user, 0555, "My Bass", PresetSaveStatus::noWriteAccess,
         PresetSaveCause::folderReadOnly},
        {"a new preset in a read-only User folder", user, 0555, "New One", PresetSaveStatus::noWriteAccess,
         PresetSaveCause::folderReadOnly},
        {"a Presets folder closed to the user", root, 0000, "New One", PresetSaveStatus::presetFolderError,
         PresetSaveCause::folderUnreadable},
        {"a read-only preset", {}, 0, "My Bass", PresetSaveStatus::noWriteAccess, PresetSaveCause::fileReadOnly},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        if (c.folder != juce::File())
            ASSERT_EQ (::chmod (c.folder.getFullPathName().toRawUTF8(), (mode_t)c.mode), 0);
        else
            existing.setReadOnly (true);

        const auto result = save (c.typed);

        // Permissions are put back before the checks, since expectUnchanged reads the preset and
        // lists User, and the next case needs the folders open.
        if (c.folder != juce::File())
            ::chmod (c.folder.getFullPathName().toRawUTF8(), 0755);
        else
            existing.setReadOnly (false);

        EXPECT_EQ (statusOf (result), c.status);
        EXPECT_EQ (result.cause, c.cause);
        expectUnchanged (existing, before);
        EXPECT_FALSE (userFile ("New One").exists());
    }
}

namespace
{
// The names of the files made in a folder while the action runs.
juce::StringArray namesCreatedWhile (const juce::File& folder, const std::function<void()>& action)
{
    // Non-blocking, so the read loop ends with -1 once every queued event has been read instead of
    // waiting for more.
    const auto watch = ::inotify_init1 (IN_NONBLOCK);
    EXPECT_GE (watch, 0);
    // Creation and renames into the folder are both watched, but only IN_CREATE events are
    // recorded, so a file renamed into place is left out.
    EXPECT_GE (::inotify_add_watch (watch, folder.getFullPathName().toRawUTF8(), IN_CREATE | IN_MOVED_TO), 0);

    action();

    juce::StringArray created;
    // Aligned for inotify_event so the buffer can be read through the struct pointer.
    alignas (inotify_event) char events[8192];
    for (auto length = ::read (watch, events, sizeof (events)); length > 0;
         length = ::read (watch, events, sizeof (events)))
    {
        for (auto* p = events; p < events + length;)
        {
            const auto* event = reinterpret_cast<const inotify_event*> (p);
            if (event->len > 0 && (event->mask & IN_CREATE) != 0)
                created.add (juce::String::fromUTF8 (event->name));
            // Each record is the fixed header followed by len bytes of name, so the next record
            // starts after both.
            p += sizeof (inotify_event) + event->len;
        }
    }
    ::close (watch);
    return created;
}
} // namespace

// A save killed half-way leaves its temporary file: every file the writer makes beside the
// preset is hidden, so none is ever listed as a preset.
TEST_F (PresetWriterTest, theWritersTemporaryFilesAreHidden)
{
    const auto created = namesCreatedWhile (presetsFolder().getChildFile ("User"),
                                            [this]
                                            {
                                                ASSERT_EQ (statusOf (save ("My Bass")), PresetSaveStatus::ok);
                                                ASSERT_EQ (statusOf (save ("My Bass")), PresetSaveStatus::ok);
                                            });

    // Two saves create two temporary files; the preset itself arrives by rename and is not
    // counted.
    ASSERT_EQ (created.size(), 2) << created.joinIntoString ("|");
    for (const auto& name : created)
        EXPECT_TRUE (name.startsWith (".My Bass_temp") && name.endsWith (".tam")) << name;
}

// Killed saves and first starts leave the writer's temporary files behind, hidden and never
// listed; without a cleanup they pile up for ever. Those in User and Factory that nothing has
// written to for an hour go when the folder is next listed or written; a fresh one may be another
// instance's save under way, and everything else (a user's hidden file, a visible file of such a
// name, one in another folder, a link, a folder, a pipe, a second name of a user's file) is
// never touched.
TEST_F (PresetWriterTest, staleWriterTemporariesGoOnTheNextListingOrWriteAndNothingElseEver)
{
    const auto root = presetsFolder();
    const auto outside = home.folder.getChildFile ("outside");
    // An age of an hour, slightly more by the time a trigger runs, counts as stale; a minute does
    // not.
    const auto anHourAgo = juce::Time::getCurrentTime() - juce::RelativeTime::hours (1);
    const auto aMinuteAgo = juce::Time::getCurrentTime() - juce::RelativeTime::minutes (1);

    // What a save killed before its commit leaves, under the names the writer itself makes.
    juce::StringArray realNames;
    // Each save is watched to learn the one temporary name it used. The save has renamed that file
    // away, so makeAll recreates it as a killed save would have left it.
    for (const auto* name : {"Killed", "Killed Too"})
    {
        const auto made = namesCreatedWhile (root.getChildFile ("User"), [this, name]
                                             { ASSERT_EQ (statusOf (save (name)), PresetSaveStatus::ok); });
        ASSERT_EQ (made.size(), 1);
        realNames.add ("User/" + made[0]);
    }

    // A regular file, a symbolic link to a file outside the presets, a folder, a named pipe, and a
    // hard link sharing a file outside.
    enum Kind
    {
        file,
        linkOut,
        folder,
        pipe,
        secondName
    };
    // Which trigger must remove a stale entry: none, one that touches User, or one that touches
    // Factory.
    enum Goes
    {
        never,
        inUser,
        inFactory
    };
    // The entries pin which names count as the writer's: its real names and close variants go once
    // stale. Near misses in case, digits, extension or suffix stay, as do entries in other folders
    // and anything that is not a regular file of its own.
    const struct
    {
        juce::String path;
        Kind kind;
        juce::Time written;
        Goes goes;
    } cases[]{
        {realNames[0], file, anHourAgo, inUser},
        {realNames[1], file, anHourAgo, inUser},
        {"User/.Bass_temp1a2b3c4d.tam", file, anHourAgo, inUser},
        {"User/.My Bass_temp0.tam", file, anHourAgo, inUser},
        {"User/.Lead_temp7e3_2.tam", file, anHourAgo, inUser},
        {"User/.Pad_tempab2.tam", file, anHourAgo, inUser},
        {"User/.v1.2_temp_temp9f.tam", file, anHourAgo, inUser},
        {"Factory/.808 Texture_temp5e6f0a1b.tam", file, anHourAgo, inFactory},
        {"Factory/.Default_temp1.tam", file, anHourAgo, inFactory},
        // Another instance's save under way.
        {"User/.Bass_temp0c0ffee.tam", file, juce::Time::getCurrentTime(), never},
        {"User/.Keys_temp42.tam", file, aMinuteAgo, never},
        {"Factory/.Default_tempbeef.tam", file, aMinuteAgo, never},
        // Not the writer's names.
        {"User/.hidden.tam", file, anHourAgo, never},
        {"User/._temp1a2b.tam", file, anHourAgo, never},
        {"User/.Bass_temp.tam", file, anHourAgo, never},
        {"User/.Bass_tempxyz.tam", file, anHourAgo, never},
        {"User/.Bass_temp1A2B.tam", file, anHourAgo, never},
        {"User/.Bass_temp123456789.tam", file, anHourAgo, never},
        {"User/.Bass_temp1a2b.tam.bak", file, anHourAgo, never},
        {"User/.Bass_temp1a2b.TAM", file, anHourAgo, never},
        {"User/.Bass_temp1a_2.tam", file, anHourAgo, never},
        {"User/Bass_temp1a2b.tam", file, anHourAgo, never},
        {"User/.stversions/Bass_temp1a2b.tam", file, anHourAgo, never},
        // Where the writer never writes.
        {"User/Sub/.Bass_temp1a2b.tam", file, anHourAgo, never},
        {"Extra/.Bass_temp1a2b.tam", file, anHourAgo, never},
        {".Bass_temp1a2b.tam", file, anHourAgo, never},
        // Not a file of its own.
        {"User/.Link_temp1a2b.tam", linkOut, anHourAgo, never},
        {"Factory/.Link_temp1a2b.tam", linkOut, anHourAgo, never},
        {"User/.Folder_temp1a2b.tam", folder, anHourAgo, never},
        {"User/.Pipe_temp1a2b.tam", pipe, anHourAgo, never},
        {"User/.Second_temp1a2b.tam", secondName, anHourAgo, never},
    };

    // Lays out every entry and stamps its modification time; removeAll clears them so that each
    // trigger starts from the same set.
    const auto makeAll = [&]
    {
        for (const auto& c : cases)
        {
            const auto entry = root.getChildFile (c.path);
            // The content includes the path, so each entry's bytes are distinct and a swapped or
            // rewritten file shows.
            const auto bytes = "<QuarnParams/><!-- " + c.path + " -->";
            const auto target = outside.getChildFile (c.path.replaceCharacter ('/', '_'));
            entry.getParentDirectory().createDirectory();

            // For links, the outside target gets the bytes and the time, and the entry only points
            // at it or shares its inode.
            if (c.kind == linkOut || c.kind == secondName)
            {
                writeFile (target, bytes);
                target.setLastModificationTime (c.written);
                if (c.kind == linkOut)
                    ASSERT_EQ (::symlink (target.getFullPathName().toRawUTF8(), entry.getFullPathName().toRawUTF8()),
                               0);
                else
                    ASSERT_EQ (::link (target.getFullPathName().toRawUTF8(), entry.getFullPathName().toRawUTF8()), 0);
                continue;
            }

            if (c.kind == folder)
                writeFile (entry.getChildFile ("inside.tam"), bytes);
            else if (c.kind == pipe)
                ASSERT_EQ (::mkfifo (entry.getFullPathName().toRawUTF8(), 0644), 0);
            else
                writeFile (entry, bytes);
            ASSERT_TRUE (entry.setLastModificationTime (c.written)) << c.path;
        }
    };

    const auto removeAll = [&]
    {
        for (const auto& c : cases)
        {
            const auto entry = root.getChildFile (c.path);
            // Folders go with their contents; other kinds are unlinked by path, which for a link
            // removes only the link.
            c.kind == folder ? (void)entry.deleteRecursively() : (void)::unlink (entry.getFullPathName().toRawUTF8());
        }
        outside.deleteRecursively();
    };

    const struct
    {
        const char* when;
        std::function<void()> act;
        bool inUser, inFactory;
    } triggers[]{
        {"listing", [this] { store.listPresets(); }, true, true},
        {"saving a user preset", [this] { ASSERT_EQ (statusOf (save ("Other")), PresetSaveStatus::ok); }, true, false},
        {"a first start",
         [this]
         {
             FactoryPresetInstaller::installedThisProcess() = false;
             PresetStore firstOfAProcess (owner.tree, "Quarn");
         },
         false, true},
    };

    for (const auto& trigger : triggers)
    {
        SCOPED_TRACE (trigger.when);
        makeAll();
        trigger.act();

        for (const auto& c : cases)
        {
            const auto entry = root.getChildFile (c.path);
            // An entry must go only when its folder is one the trigger cleans.
            const auto gone = (c.goes == inUser && trigger.inUser) || (c.goes == inFactory && trigger.inFactory);
            const auto bytes = "<QuarnParams/><!-- " + c.path + " -->";
            const auto target = outside.getChildFile (c.path.replaceCharacter ('/', '_'));
            struct stat info
            {
            };

            if (gone)
            {
                // lstat, not stat, so a removed link is not mistaken for its still-existing
                // target.
                EXPECT_FALSE (::lstat (entry.getFullPathName().toRawUTF8(), &info) == 0) << c.path << " stays";
                continue;
            }

            // Every survivor must stay as it was: files keep their bytes, links stay links to the
            // same target, the folder keeps its contents, and the pipe stays a pipe.
            ASSERT_EQ (::lstat (entry.getFullPathName().toRawUTF8(), &info), 0) << c.path << " went";
            switch (c.kind)
            {
            case file:
                EXPECT_EQ (entry.loadFileAsString(), bytes) << c.path;
                break;
            case linkOut:
                EXPECT_TRUE (S_ISLNK (info.st_mode)) << c.path;
                EXPECT_EQ (entry.getLinkedTarget(), target) << c.path;
                EXPECT_EQ (target.loadFileAsString(), bytes) << c.path;
                break;
            case folder:
                EXPECT_EQ (entry.getChildFile ("inside.tam").loadFileAsString(), bytes) << c.path;
                break;
            case pipe:
                EXPECT_TRUE (S_ISFIFO (info.st_mode)) << c.path;
                break;
            case secondName:
                // Two links prove that neither the entry nor the outside name was unlinked.
                EXPECT_EQ (info.st_nlink, 2u) << c.path;
                EXPECT_EQ (target.loadFileAsString(), bytes) << c.path;
                break;
            }
        }

        removeAll();
    }
}

// Two hosts saving one preset at once: each save whose own file was put in place reports
// success, whatever the other writer did to the target just after.
TEST_F (PresetWriterTest, twoWritersSavingOneNameAtOnceBothSucceed)
{
    // A second owner and store on the same presets folder, holding different values, save the way
    // another host would at the same time.
    ParameterOwner otherOwner;
    PresetStore otherStore (otherOwner.tree, "Quarn");
    owner.set (ids::inGainDb, 4.25f);
    otherOwner.set (ids::inGainDb, -12.0f);
    otherOwner.set (ids::releaseMs, 1234.5f);

    constexpr int rounds = 300;
    // Atomic because both threads count their failures into it.
    std::atomic<int> failures{0};
    const auto saveMany = [&failures] (PresetStore& into)
    {
        for (int i = 0; i < rounds; ++i)
        {
            juce::String saved;
            if (!into.saveUserPreset ("Shared", saved).wasOk())
                ++failures;
        }
    };

    // One thread per store, each saving Shared 300 times, and every one of those saves must report
    // ok.
    std::thread other ([&] { saveMany (otherStore); });
    saveMany (store);
    other.join();

    EXPECT_EQ (failures.load(), 0);
    // The final file is complete from one writer, and User holds only it, with no temporary file
    // left.
    const auto text = userFile ("Shared").loadFileAsString();
    EXPECT_TRUE (text.endsWith ("</QuarnParams>\r\n"));
    EXPECT_EQ (presetsFolder().getChildFile ("User").getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}
