#include "PresetTestSupport.h"
#include "ScopedTmpfs.h"

#include "parameters/ParameterIds.h"
#include "state/Utf8Text.h"

#include <unistd.h>

namespace ids = ParameterIds;

namespace
{
PresetSaveStatus statusOf (const PresetSaveResult& result)
{
    return result.status();
}

juce::String existingPreset()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<QuarnParams>\r\n"
           "  <PARAM id=\"warm\" value=\"1.0\"/>\r\n</QuarnParams>\r\n";
}
} // namespace

struct PresetWriterTest : PresetStoreTest
{
    juce::File userFile (const juce::String& name) const
    {
        return presetsFolder().getChildFile ("User/" + name + ".tam");
    }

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

        for (const auto& child : file.getParentDirectory().findChildFiles (juce::File::findFiles, false, "*_temp*"))
            ADD_FAILURE() << "temporary file left behind: " << child.getFullPathName();
    }

    juce::String savedName;
};

TEST_F (PresetWriterTest, aSavedPresetReloadsToTheSameValuesWithCrLfLineEnds)
{
    owner.set (ids::inGainDb, 4.25f);
    owner.set (ids::clampCeilDb, -7.5f);
    owner.set (ids::releaseMs, 321.0f);
    owner.set (ids::inputHpf, 120.0f);
    owner.set (ids::mode, 1.0f);
    owner.set (ids::tube, 1.0f);
    owner.set (ids::safeLimiterMode, 2.0f);
    owner.set (ids::bypassOn, 1.0f);

    juce::StringPairArray saved;
    for (const auto* id : trackedParameterIds)
        saved.set (id, juce::String (owner.value (id)));

    ASSERT_EQ (statusOf (save ("  My Bass ")), PresetSaveStatus::ok);
    EXPECT_EQ (savedName, "User/My Bass");

    const auto text = userFile ("My Bass").loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<QuarnParams>\r\n  <PARAM id=\""));
    EXPECT_TRUE (text.endsWith ("</QuarnParams>\r\n"));
    EXPECT_EQ (text.replace ("\r\n", "").indexOfAnyOf ("\r\n"), -1) << "every line ends in CR LF";
    EXPECT_EQ (juce::StringArray::fromLines (text).size(), 21);
    EXPECT_TRUE (text.contains ("<PARAM id=\"bypassOn\" value=\"1.0\"/>"));
    EXPECT_FALSE (text.contains ("isStateA"));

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
    ASSERT_EQ (statusOf (save ("Same.tam")), PresetSaveStatus::ok);

    EXPECT_TRUE (userFile ("Same").loadFileAsString().contains ("<PARAM id=\"grit\" value=\"1.0\"/>"));
    EXPECT_EQ (presetsFolder().getChildFile ("User").getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST_F (PresetWriterTest, theNameShownTheFileWrittenAndTheNameListedAgree)
{
    const auto bass = writeFile (userFile ("Bass"), existingPreset());

    for (const auto* typed : {"Bass.tam.tam", "Bass.TAM.tam", "Bass.tam .", "Other.tam?"})
    {
        ASSERT_EQ (statusOf (save (typed)), PresetSaveStatus::ok) << typed;
        EXPECT_TRUE (store.listPresets().contains (savedName)) << typed;
        EXPECT_TRUE (juce::File (store.resolvePresetPath (savedName)).existsAsFile()) << typed;
    }

    EXPECT_EQ (store.listPresets().joinIntoString ("|").fromFirstOccurrenceOf ("Factory/Warm Hug|", false, false),
               "User/Bass|User/Other");
    EXPECT_FALSE (userFile ("Bass.tam").exists());
}

TEST_F (PresetWriterTest, refusesNamesThatNameNoUserFile)
{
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
    juce::Random random (20261220);
    const juce::juce_wchar pieces[]{'a',  'B',  ' ',     '.',    '.',    '/', '\\', ':', '*', '"',
                                    '\t', 0xe9, 0x1f600, 0xd800, 0xdfff, 'C', 'O',  'N', '1'};
    int accepted = 0;

    for (int round = 0; round < 400; ++round)
    {
        juce::String typed;
        for (int n = random.nextInt ({1, 12}); --n >= 0;)
            typed << juce::String::charToString (pieces[random.nextInt ((int)std::size (pieces))]);
        if (random.nextInt (4) == 0)
            typed << ".tam";

        juce::String cleaned, error;
        const auto valid = PresetStore::validatePresetName (typed, cleaned, error);
        const auto result = save (typed);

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
        EXPECT_TRUE (Utf8Text::isValid (bytes.data(), bytes.size())) << typed;
        userFile (cleaned).deleteFile();
    }

    EXPECT_GT (accepted, 100);
}

TEST_F (PresetWriterTest, aFileWhereTheUserFolderMustBeGivesAFolderError)
{
    const auto userFolder = presetsFolder().getChildFile ("User");
    userFolder.deleteRecursively();
    writeFile (userFolder, "not a folder");
    const auto before = bytesOf (userFolder);

    EXPECT_EQ (statusOf (save ("My Bass")), PresetSaveStatus::presetFolderError);
    expectUnchanged (userFolder, before);
}

TEST_F (PresetWriterTest, aMissingUserFolderIsCreatedAgain)
{
    presetsFolder().getChildFile ("User").deleteRecursively();

    EXPECT_EQ (statusOf (save ("My Bass")), PresetSaveStatus::ok);
    EXPECT_TRUE (userFile ("My Bass").existsAsFile());
}

TEST_F (PresetWriterTest, aFolderWhereThePresetMustBeGivesACommitError)
{
    const auto target = userFile ("My Bass");
    const auto inside = writeFile (target.getChildFile ("inside.txt"), "kept");

    EXPECT_EQ (statusOf (save ("My Bass")), PresetSaveStatus::commitError);
    EXPECT_TRUE (target.isDirectory());
    expectUnchanged (inside, bytesOf (inside));
    EXPECT_EQ (target.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST_F (PresetWriterTest, aFullDiskGivesAWriteErrorAndKeepsTheExistingPreset)
{
    ScopedTmpfs disk (presetsFolder().getChildFile ("User"), "size=64k");
    SKIP_UNLESS_MOUNTED (disk);

    const auto existing = writeFile (userFile ("My Bass"), existingPreset());
    const auto before = bytesOf (existing);
    ASSERT_TRUE (disk.fill());

    EXPECT_EQ (statusOf (save ("My Bass")), PresetSaveStatus::writeError);
    expectUnchanged (existing, before);
}

TEST_F (PresetWriterTest, aReadOnlyDiskGivesATemporaryFileErrorAndKeepsTheExistingPreset)
{
    ScopedTmpfs disk (presetsFolder().getChildFile ("User"), "size=64k");
    SKIP_UNLESS_MOUNTED (disk);

    const auto existing = writeFile (userFile ("My Bass"), existingPreset());
    const auto before = bytesOf (existing);
    ASSERT_TRUE (disk.remountReadOnly());

    EXPECT_EQ (statusOf (save ("My Bass")), PresetSaveStatus::temporaryFileError);
    expectUnchanged (existing, before);
}

TEST_F (PresetWriterTest, aReadOnlyPresetGivesNoWriteAccess)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "file permissions deny nothing to root";

    const auto existing = writeFile (userFile ("My Bass"), existingPreset());
    const auto before = bytesOf (existing);
    existing.setReadOnly (true);

    EXPECT_EQ (statusOf (save ("My Bass")), PresetSaveStatus::noWriteAccess);
    expectUnchanged (existing, before);
    existing.setReadOnly (false);
}

TEST_F (PresetWriterTest, aFullDiskNeverReplacesFactoryPresetsWithEmptyFiles)
{
    const auto factory = presetsFolder().getChildFile ("Factory");
    factory.deleteRecursively();
    ScopedTmpfs disk (factory, "size=128k");
    SKIP_UNLESS_MOUNTED (disk);

    FactoryPresetInstaller::installedThisProcess() = false;
    PresetStore firstProcess (owner.tree, "Quarn");
    ASSERT_EQ (factory.getNumberOfChildFiles (juce::File::findFiles), 15);

    writeFile (factory.getChildFile ("Default.tam"), "edited by the user");
    ASSERT_TRUE (disk.fill());

    std::map<juce::String, juce::MemoryBlock> before;
    for (const auto& file : factory.findChildFiles (juce::File::findFiles, false, "*.tam"))
        before[file.getFileName()] = bytesOf (file);

    FactoryPresetInstaller::installedThisProcess() = false;
    PresetStore nextProcess (owner.tree, "Quarn");

    for (const auto& [name, bytes] : before)
        EXPECT_EQ (bytesOf (factory.getChildFile (name)), bytes) << name;
    EXPECT_EQ (factory.findChildFiles (juce::File::findFiles, false, ".*").size(), 0)
        << "no temporary file left behind";
}
