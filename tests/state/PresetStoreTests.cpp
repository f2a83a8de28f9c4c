/*
 * Tests PresetStore against a temporary home: the Factory and User folders, the factory presets
 * copied from BinaryData, listing, name resolution and loading into the parameter tree. Factory
 * presets are written when a store is constructed, but only once per process, as
 * FactoryPresetInstaller::installedThisProcess() records. Tests clear that flag and construct a
 * new store to act as the next process. A factory file is rewritten only where it is missing or
 * its bytes differ. Listing and resolution share one rule: a listed name must resolve back to the
 * file it came from.
 */
#include "PresetTestSupport.h"

#include "parameters/ParameterIds.h"
#include "plugin/QuarnAudioProcessor.h"

#include "BinaryData.h"

#include <functional>
#include <unistd.h>

namespace ids = ParameterIds;

namespace
{
// The fifteen shipped preset names, in code-point order. The tests use them to check each file's
// bytes and modification time.
const char* const factoryNames[]{
    "808 Texture",     "All Lights On",          "Colourful Master Bus", "Default",       "Drum Bus",
    "Guitar Push",     "Instrument Bus Is Safe", "Kick Drum Helper",     "Loop Goodness", "Lots Of Excitement",
    "Mix Bus Rounder", "PreMaster Warmth",       "Smash N Grab",         "Vintage Bass",  "Warm Hug",
};

// Rebuilds the BinaryData resource name from a preset name: blanks become underscores and "_tam"
// is appended. "Warm Hug" becomes "Warm_Hug_tam", and "808 Texture" becomes "_808_Texture_tam"
// after the digit rule below.
juce::MemoryBlock factoryBytes (const juce::String& presetName)
{
    auto name = presetName.replaceCharacter (' ', '_') + "_tam";

    // A C++ identifier cannot begin with a digit, so a name starting with one gets a leading
    // underscore.
    if (juce::CharacterFunctions::isDigit (name[0]))
        name = "_" + name;

    // getNamedResource writes the resource's length into size, and the block below copies that
    // many bytes.
    int size = 0;
    const auto* data = BinaryData::getNamedResource (name.toRawUTF8(), size);
    return {data, (size_t)size};
}

// All sixteen parameter ids. The load test pushes each one away from its expected value and then
// checks each one, so no parameter can pass by keeping its old value.
const char* const allIds[]{
    ids::bypassOn,        ids::clampCeilDb, ids::clampLinkMode, ids::clara, ids::fx,        ids::grit,
    ids::inGainDb,        ids::inputHpf,    ids::inputLpf,      ids::mode,  ids::outGainDb, ids::releaseMs,
    ids::safeLimiterMode, ids::trafo,       ids::tube,          ids::warm,
};
} // namespace

// In a fresh home the store creates the presets folder with Factory and User inside, and puts
// exactly fifteen files in Factory, each byte-identical to its embedded resource.
TEST_F (PresetStoreTest, aFreshHomeGetsTheFolderTreeAndTheFifteenFactoryPresets)
{
    EXPECT_EQ (store.getRootFolder(), presetsFolder());
    EXPECT_TRUE (presetsFolder().isDirectory());
    EXPECT_TRUE (presetsFolder().getChildFile ("Factory").isDirectory());
    EXPECT_TRUE (presetsFolder().getChildFile ("User").isDirectory());

    // Every file is counted, hidden ones included, so a leftover temporary file would break the
    // count of 15.
    const auto files = presetsFolder().getChildFile ("Factory").findChildFiles (juce::File::findFiles, false, "*");
    EXPECT_EQ (files.size(), 15);

    for (const auto* name : factoryNames)
    {
        const auto file = presetsFolder().getChildFile ("Factory").getChildFile (juce::String (name) + ".tam");
        ASSERT_TRUE (file.existsAsFile()) << name;
        EXPECT_EQ (bytesOf (file), factoryBytes (name)) << name;
    }
}

// The installer already ran in this process, so a second store leaves the edited Default as it is
// and does not bring back the deleted Warm Hug.
TEST_F (PresetStoreTest, aSecondStoreInTheProcessWritesNothing)
{
    const auto factory = presetsFolder().getChildFile ("Factory");
    writeFile (factory.getChildFile ("Default.tam"), "edited");
    factory.getChildFile ("Warm Hug.tam").deleteFile();

    PresetStore second (owner.tree, "Quarn");

    EXPECT_EQ (factory.getChildFile ("Default.tam").loadFileAsString(), "edited");
    EXPECT_FALSE (factory.getChildFile ("Warm Hug.tam").exists());
}

// In the next process the edited Default and the missing Warm Hug are written again. Mine.tam,
// which is not a factory name, is left as it is, and so is a folder named Drum Bus.tam along with
// its contents.
TEST_F (PresetStoreTest, theNextProcessRestoresEditedFactoryPresetsAndLeavesOtherFilesAlone)
{
    const auto factory = presetsFolder().getChildFile ("Factory");
    writeFile (factory.getChildFile ("Default.tam"), "edited");
    writeFile (factory.getChildFile ("Mine.tam"), "mine");
    factory.getChildFile ("Warm Hug.tam").deleteFile();
    factory.getChildFile ("Drum Bus.tam").deleteFile();
    writeFile (factory.getChildFile ("Drum Bus.tam/inside.txt"), "a folder in the way");

    // installedThisProcess() returns a flag that can be assigned. Clearing it before constructing
    // the store makes the constructor install again.
    FactoryPresetInstaller::installedThisProcess() = false;
    PresetStore next (owner.tree, "Quarn");

    EXPECT_EQ (bytesOf (factory.getChildFile ("Default.tam")), factoryBytes ("Default"));
    EXPECT_EQ (bytesOf (factory.getChildFile ("Warm Hug.tam")), factoryBytes ("Warm Hug"));
    EXPECT_EQ (factory.getChildFile ("Mine.tam").loadFileAsString(), "mine");
    EXPECT_TRUE (factory.getChildFile ("Drum Bus.tam/inside.txt").existsAsFile());
    // Fourteen factory files plus Mine make 15. Drum Bus.tam is a folder here, so it is not
    // counted as a file.
    EXPECT_EQ (factory.findChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, false, "*.tam").size(),
               15)
        << "fourteen factory presets and Mine";
    // A writer's temporary file is hidden (its name starts with a dot), so this count catches any
    // left behind after a rewrite.
    EXPECT_EQ (factory.findChildFiles (juce::File::findFiles, false, ".*").size(), 0)
        << "no temporary file left behind";
}

namespace
{
// A fixed time in the past. Any file the installer writes gets a newer modification time, and that
// shows the write.
const juce::Time longAgo (2020, 0, 1, 12, 0);

// Backdates each factory file and also the Factory folder. Creating or removing an entry changes a
// folder's modification time, so a temporary file that was made and then renamed away still shows
// up.
void backdateFactoryFiles (const juce::File& factory)
{
    for (const auto* name : factoryNames)
        factory.getChildFile (juce::String (name) + ".tam").setLastModificationTime (longAgo);
    factory.setLastModificationTime (longAgo);
}

// Constructing the store runs the install. The store is thrown away at the end of this function,
// and only its effect on disk is checked.
void installAgain (juce::AudioProcessorValueTreeState& tree)
{
    FactoryPresetInstaller::installedThisProcess() = false;
    PresetStore next (tree, "Quarn");
}
} // namespace

// A host start finds the files as shipped: not one is written, so none is flushed to disk.
TEST_F (PresetStoreTest, factoryPresetsAlreadyAsShippedAreNotWrittenAgain)
{
    const auto factory = presetsFolder().getChildFile ("Factory");
    backdateFactoryFiles (factory);

    installAgain (owner.tree);

    for (const auto* name : factoryNames)
    {
        const auto file = factory.getChildFile (juce::String (name) + ".tam");
        EXPECT_EQ (file.getLastModificationTime(), longAgo) << name;
        EXPECT_EQ (bytesOf (file), factoryBytes (name)) << name;
    }
    EXPECT_EQ (factory.getLastModificationTime(), longAgo) << "no temporary file came and went";
}

// Each kind of damage is applied to Drum Bus alone. After reinstalling, only that file has its
// bytes and modification time renewed, and the other fourteen keep the backdated time. The
// installer therefore compares contents, not just whether the file exists.
TEST_F (PresetStoreTest, onlyTheFactoryPresetThatDiffersOrIsMissingIsWrittenAgain)
{
    const auto factory = presetsFolder().getChildFile ("Factory");

    const std::pair<const char*, std::function<void (const juce::File&)>> damages[]{
        {"missing", [] (const juce::File& file) { file.deleteFile(); }},
        {"empty", [] (const juce::File& file) { file.replaceWithData ("", 0); }},
        {"one byte longer", [] (const juce::File& file) { file.appendText (" "); }},
        {"one byte changed at the same size",
         [] (const juce::File& file)
         {
             juce::MemoryBlock bytes;
             file.loadFileAsData (bytes);
             // Flips the lowest bit of the middle byte, so the size stays the same and only a
             // byte-by-byte comparison can see the change.
             bytes[bytes.getSize() / 2] ^= 1;
             file.replaceWithData (bytes.getData(), bytes.getSize());
         }},
    };

    for (const auto& [damage, apply] : damages)
    {
        const auto damaged = factory.getChildFile ("Drum Bus.tam");
        apply (damaged);
        // Backdating again after the damage also undoes the previous round's rewrite, so each
        // round starts with every file at longAgo.
        backdateFactoryFiles (factory);

        installAgain (owner.tree);

        EXPECT_EQ (bytesOf (damaged), factoryBytes ("Drum Bus")) << damage;
        EXPECT_NE (damaged.getLastModificationTime(), longAgo) << damage;

        for (const auto* name : factoryNames)
        {
            if (juce::String (name) != "Drum Bus")
            {
                EXPECT_EQ (factory.getChildFile (juce::String (name) + ".tam").getLastModificationTime(), longAgo)
                    << damage << ": " << name;
            }
        }

        EXPECT_EQ (factory.findChildFiles (juce::File::findFiles, false, ".*").size(), 0) << damage;
    }
}

// A folder that cannot be replaced costs nothing: no temporary file is even made for it, so
// nothing is renamed or retried, and the folder keeps what it holds.
TEST_F (PresetStoreTest, factoryPresetsReplacedByFoldersAreLeftAloneWithoutAnAttempt)
{
    const auto factory = presetsFolder().getChildFile ("Factory");

    for (const auto* name : factoryNames)
    {
        const auto file = factory.getChildFile (juce::String (name) + ".tam");
        file.deleteFile();
        writeFile (file.getChildFile ("inside.txt"), "a folder in the way");
    }
    factory.setLastModificationTime (longAgo);

    installAgain (owner.tree);

    for (const auto* name : factoryNames)
        EXPECT_TRUE (factory.getChildFile (juce::String (name) + ".tam/inside.txt").existsAsFile()) << name;
    EXPECT_EQ (factory.getLastModificationTime(), longAgo);
}

// The table holds each factory preset's stored float values. Every other parameter is expected at
// a fixed value, so all sixteen are checked for each preset.
TEST_F (PresetStoreTest, everyFactoryPresetLoadsAndSetsAllSixteenValues)
{
    struct Row
    {
        const char* name;
        float inGain, outGain, ceiling, release;
        bool vintage;
        std::initializer_list<const char*> stagesOn;
    };

    const Row table[]{
        {"808 Texture", 0.0f, 0.0f, -3.210000514984131f, 100.0000076293945f, false, {ids::warm, ids::trafo}},
        {"All Lights On",
         15.22999858856201f,
         0.0f,
         -15.5f,
         9.920764923095703f,
         true,
         {ids::warm, ids::clara, ids::trafo, ids::tube, ids::grit, ids::fx}},
        {"Colourful Master Bus",
         0.9999992847442627f,
         0.0f,
         -1.000000596046448f,
         100.0000076293945f,
         false,
         {ids::grit}},
        {"Default", 0.0f, 0.0f, 0.0f, 150.0f, false, {}},
        {"Drum Bus",
         -6.220000743865967f,
         8.00999927520752f,
         -1.840000629425049f,
         188.5323028564453f,
         false,
         {ids::warm, ids::clara, ids::trafo}},
        {"Guitar Push", 0.0f, 0.0f, -1.000000596046448f, 100.0000076293945f, false, {ids::clara, ids::tube, ids::grit}},
        {"Instrument Bus Is Safe", 0.0f, 0.0f, -3.000000715255737f, 100.0000076293945f, false, {ids::grit}},
        {"Kick Drum Helper",
         3.659999132156372f,
         0.0f,
         -2.90000057220459f,
         323.7671203613281f,
         true,
         {ids::warm, ids::clara, ids::tube, ids::grit}},
        {"Loop Goodness",
         3.479999303817749f,
         0.0f,
         -0.5700006484985352f,
         10.0f,
         true,
         {ids::warm, ids::clara, ids::tube, ids::grit}},
        {"Lots Of Excitement",
         0.0f,
         0.0f,
         -5.000000476837158f,
         100.0000076293945f,
         false,
         {ids::warm, ids::trafo, ids::tube, ids::grit}},
        {"Mix Bus Rounder", 0.0f, 0.0f, 0.0f, 100.0000076293945f, false, {ids::warm}},
        {"PreMaster Warmth", 0.0f, 0.0f, -3.000000715255737f, 100.0000076293945f, false, {ids::warm, ids::clara}},
        {"Smash N Grab", 0.0f, 0.0f, -10.0f, 10.0f, false, {ids::warm, ids::clara, ids::trafo, ids::tube, ids::grit}},
        {"Vintage Bass",
         0.0f,
         0.0f,
         -1.000000596046448f,
         100.0000076293945f,
         false,
         {ids::warm, ids::trafo, ids::grit}},
        {"Warm Hug", 0.0f, 0.0f, -2.000000715255737f, 212.8487091064453f, false, {ids::warm, ids::trafo, ids::tube}},
    };

    for (const auto& row : table)
    {
        // Parameters that no factory preset changes: bypass off, input HPF at 0, input LPF at
        // 20001, safeLimiterMode at 1 and link mode at 0. The mode is 1 only for presets marked
        // vintage.
        std::map<juce::String, float> expected{
            {ids::bypassOn, 0.0f},         {ids::inputHpf, 0.0f},         {ids::inputLpf, 20001.0f},
            {ids::safeLimiterMode, 1.0f},  {ids::clampLinkMode, 0.0f},    {ids::mode, row.vintage ? 1.0f : 0.0f},
            {ids::inGainDb, row.inGain},   {ids::outGainDb, row.outGain}, {ids::clampCeilDb, row.ceiling},
            {ids::releaseMs, row.release},
        };

        // All six stages start off, and then the row's listed stages are switched on.
        for (const auto* stage : {ids::warm, ids::clara, ids::trafo, ids::tube, ids::grit, ids::fx})
            expected[stage] = 0.0f;

        for (const auto* stage : row.stagesOn)
            expected[stage] = 1.0f;

        // Start every parameter away from the preset's value, so each one must be set by the load.
        for (const auto* id : allIds)
        {
            auto* parameter = owner.tree.getParameter (id);
            const auto normalised = parameter->convertTo0to1 (expected[id]);
            parameter->setValueNotifyingHost (normalised > 0.5f ? 0.1f : 0.9f);
        }

        const auto path = store.resolvePresetPath (juce::String ("Factory/") + row.name);
        ASSERT_TRUE (store.loadPresetFile (path)) << row.name;

        // The tolerance grows with the value: 1e-4 for values up to 1, and about 0.019 for a
        // release of 188.53.
        for (const auto* id : allIds)
            EXPECT_NEAR (owner.value (id), expected[id], 1.0e-4f * juce::jmax (1.0f, std::abs (expected[id])))
                << row.name << " " << id;
    }
}

// Files with the extension are listed at any depth, and loose files in the root as well. The order
// is by code point, so "User/A" comes before "User/b", and "Extra/Deeper/…" comes before "Extra/x"
// because 'D' sorts before 'x'. notes.txt is left out.
TEST_F (PresetStoreTest, listsEveryFolderSortedByCodePoint)
{
    const auto root = presetsFolder();
    root.getChildFile ("Factory").deleteRecursively();
    writeFile (root.getChildFile ("Factory/Default.tam"), "x");
    writeFile (root.getChildFile ("User/b.tam"), "x");
    writeFile (root.getChildFile ("User/A.tam"), "x");
    writeFile (root.getChildFile ("Extra/x.tam"), "x");
    writeFile (root.getChildFile ("Extra/Deeper/Preset 10.tam"), "x");
    writeFile (root.getChildFile ("Loose.tam"), "x");
    writeFile (root.getChildFile ("User/notes.txt"), "x");

    const juce::StringArray expected{
        "Extra/Deeper/Preset 10", "Extra/x", "Factory/Default", "Loose", "User/A", "User/b"};
    EXPECT_EQ (store.listPresets(), expected);
}

// The listing keeps only names that resolve back to their own file. "User/Bass.tam.tam" would be
// named "User/Bass.tam", which resolves to User/Bass.tam. The root "Bass" resolves to User/Bass
// because a bare name prefers the User folder. The padded name is trimmed, the backslash splits
// its name into folders, and "Odd..Folder" is refused, so none of these lead back. Solo has no
// User file, so it stays.
TEST_F (PresetStoreTest, listsOnlyNamesThatLeadBackToTheirOwnFile)
{
    const auto root = presetsFolder();
    root.getChildFile ("Factory").deleteRecursively();
    writeFile (root.getChildFile ("User/Bass.tam"), "x");
    writeFile (root.getChildFile ("User/Bass.tam.tam"), "shadowed by Bass");
    writeFile (root.getChildFile ("Bass.tam"), "shadowed by User/Bass");
    writeFile (root.getChildFile ("User/ Padded .tam"), "trimmed away");
    writeFile (root.getChildFile ("User/a\\b.tam"), "a backslash is a separator in names");
    writeFile (root.getChildFile ("Odd..Folder/x.tam"), "two full stops");
    writeFile (root.getChildFile ("Solo.tam"), "reachable");

    const juce::StringArray expected{"Solo", "User/Bass"};
    const auto listed = store.listPresets();
    EXPECT_EQ (listed, expected);

    for (const auto& name : listed)
        EXPECT_TRUE (juce::File (store.resolvePresetPath (name)).existsAsFile()) << name;
}

// Resolution trims blanks, strips the extension in any case, and treats runs of slashes and
// backslashes as one separator. A bare name goes to the User file when one exists and otherwise to
// the root, and names that don't exist yet still resolve so they can be saved. Names that are
// empty, only slashes, only the extension, contain ".." or contain a colon resolve to an empty
// string.
TEST_F (PresetStoreTest, resolvesNamesToFilesUnderThePresetsFolder)
{
    const auto root = presetsFolder();
    writeFile (root.getChildFile ("User/Mine.tam"), "x");

    const std::pair<const char*, juce::String> cases[]{
        {"Factory/Default", root.getChildFile ("Factory/Default.tam").getFullPathName()},
        {"  Factory/Default.TAM  ", root.getChildFile ("Factory/Default.tam").getFullPathName()},
        {"/Factory//Default", root.getChildFile ("Factory/Default.tam").getFullPathName()},
        {"///Factory\\\\Default.tam", root.getChildFile ("Factory/Default.tam").getFullPathName()},
        {"Mine", root.getChildFile ("User/Mine.tam").getFullPathName()},
        {" Mine.tam ", root.getChildFile ("User/Mine.tam").getFullPathName()},
        {"Missing", root.getChildFile ("Missing.tam").getFullPathName()},
        {"New Folder/Deep/Name", root.getChildFile ("New Folder/Deep/Name.tam").getFullPathName()},
        {"", {}},
        {"   ", {}},
        {"///", {}},
        {".tam", {}},
        {"../Outside", {}},
        {"User/../../Outside", {}},
        {"a..b", {}},
        {"User/C:evil", {}},
        {":", {}},
    };

    for (const auto& [name, expected] : cases)
        EXPECT_EQ (store.resolvePresetPath (name), expected) << "'" << name << "'";
}

// Loading a partial file applies the values it has, bypass included. It switches a missing input
// filter off (HPF at 0, LPF at 20001), while other missing values such as grit and release keep
// their current settings. The root's attribute and the unknown PARAM are not carried into the tree
// state.
TEST_F (PresetStoreTest, loadingAFileWithoutAnInputFilterSwitchesItOffAndKeepsOtherMissingValues)
{
    owner.set (ids::inputHpf, 500.0f);
    owner.set (ids::inputLpf, 1000.0f);
    owner.set (ids::grit, 1.0f);
    owner.set (ids::releaseMs, 42.0f);

    const auto file = writeFile (presetsFolder().getChildFile ("User/Partial.tam"),
                                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<QuarnParams isStateA=\"1\">\n"
                                 "  <PARAM id=\"warm\" value=\"1.0\"/>\n  <PARAM id=\"bypassOn\" value=\"1.0\"/>\n"
                                 "  <PARAM id=\"unknownId\" value=\"3\"/>\n</QuarnParams>\n");

    ASSERT_TRUE (store.loadPresetFile (file.getFullPathName()));

    EXPECT_EQ (owner.value (ids::inputHpf), 0.0f);
    EXPECT_EQ (owner.value (ids::inputLpf), 20001.0f);
    EXPECT_EQ (owner.value (ids::grit), 1.0f);
    EXPECT_NEAR (owner.value (ids::releaseMs), 42.0f, 1.0e-3f);
    EXPECT_EQ (owner.value (ids::warm), 1.0f);
    EXPECT_EQ (owner.value (ids::bypassOn), 1.0f) << "a preset carries the bypass";
    EXPECT_FALSE (owner.tree.state.hasProperty ("isStateA"));
    EXPECT_FALSE (owner.tree.state.getChildWithProperty ("id", "unknownId").isValid()) << "only parameters are kept";
}

// hasParamChild searches at any depth, so the PARAM inside GROUP counts. It needs the PARAM type,
// so OTHER with the same id does not count, and it matches the id with exact case.
// ensureParamChild adds nothing for an id that is present or unknown, and appends only the missing
// inputLpf, with 20001. That leaves GROUP, OTHER and the new child.
TEST_F (PresetStoreTest, findsParamChildrenAnywhereInTheTree)
{
    juce::ValueTree tree ("QuarnParams");
    juce::ValueTree group ("GROUP");
    group.appendChild (juce::ValueTree ("PARAM", {{"id", "inputHpf"}, {"value", 100.0}}), nullptr);
    tree.appendChild (group, nullptr);
    tree.appendChild (juce::ValueTree ("OTHER", {{"id", "inputLpf"}}), nullptr);

    EXPECT_TRUE (PresetStore::hasParamChild (tree, "inputHpf"));
    EXPECT_FALSE (PresetStore::hasParamChild (tree, "inputLpf"));
    EXPECT_FALSE (PresetStore::hasParamChild (tree, "inputhpf"));

    store.ensureParamChild (tree, "inputHpf");
    store.ensureParamChild (tree, "inputLpf");
    store.ensureParamChild (tree, "noSuchParameter");

    EXPECT_EQ (tree.getNumChildren(), 3);
    const auto added = tree.getChild (2);
    EXPECT_TRUE (added.hasType ("PARAM"));
    EXPECT_EQ (added.getProperty ("id").toString(), "inputLpf");
    EXPECT_EQ ((double)added.getProperty ("value"), 20001.0);
}

// loadPresetFile reports false for an empty path, a relative path, a folder or a missing file, and
// true only for a real preset file given by full path.
TEST_F (PresetStoreTest, reportsWhetherItLoaded)
{
    const auto good = store.resolvePresetPath ("Factory/Default");
    EXPECT_TRUE (store.loadPresetFile (good));

    EXPECT_FALSE (store.loadPresetFile (""));
    EXPECT_FALSE (store.loadPresetFile ("Factory/Default.tam")) << "a relative path";
    EXPECT_FALSE (store.loadPresetFile (presetsFolder().getChildFile ("Factory").getFullPathName()));
    EXPECT_FALSE (store.loadPresetFile (presetsFolder().getChildFile ("User/Missing.tam").getFullPathName()));
}

// A factory file that cannot be written keeps its contents, and the install still goes on to
// restore the missing Warm Hug. Root ignores file permissions, so the test is skipped when run as
// root.
TEST_F (PresetStoreTest, aReadOnlyFactoryPresetIsLeftAsItIsAndTheOthersAreStillWritten)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "file permissions deny nothing to root";

    const auto factory = presetsFolder().getChildFile ("Factory");
    const auto locked = writeFile (factory.getChildFile ("Default.tam"), "kept by the user");
    locked.setReadOnly (true);
    factory.getChildFile ("Warm Hug.tam").deleteFile();

    FactoryPresetInstaller::installedThisProcess() = false;
    PresetStore next (owner.tree, "Quarn");

    EXPECT_EQ (locked.loadFileAsString(), "kept by the user");
    EXPECT_EQ (bytesOf (factory.getChildFile ("Warm Hug.tam")), factoryBytes ("Warm Hug"));
    // Write permission is given back so later steps can change or remove the file.
    locked.setReadOnly (false);
}

// The processor builds its store on its own parameter tree. The Factory folder holds the fifteen
// presets, and Default loads through that store.
TEST (ProcessorPresets, theProcessorCreatesItsPresetStoreOnItsParameterTree)
{
    FreshHome home;
    QuarnAudioProcessor processor;

    ASSERT_NE (processor.getPresetStore(), nullptr);
    EXPECT_EQ (processor.getPresetStore()->getFactoryFolder().getNumberOfChildFiles (juce::File::findFiles, "*.tam"),
               15);
    EXPECT_TRUE (
        processor.getPresetStore()->loadPresetFile (processor.getPresetStore()->resolvePresetPath ("Factory/Default")));
}

// Names are listed from the files' own paths without resolving the ordinary ones again; over
// generated odd names, the listing holds exactly the files whose names resolve back to them.
TEST_F (PresetStoreTest, theListingHoldsExactlyTheFilesWhoseNamesLeadBackToThem)
{
    const auto root = presetsFolder();
    const juce::StringArray parts{"Bass", " ", "..", ".", "~", ":", "\\", ".tam", ".TAM", "x", "\t", "7", "-"};
    const juce::StringArray folders{"", "User/", "Factory/", "Extra/", "Extra/Deep/", " Odd/", ".hidden/", "~home/"};
    juce::Random random (2026);
    juce::Array<juce::File> files;

    for (int i = 0; i < 300; ++i)
    {
        juce::String name;
        // One to four parts, so names such as "..~" or " .TAM\t" come up next to plain ones.
        for (int n = 1 + random.nextInt (4); --n >= 0;)
            name << parts[random.nextInt (parts.size())];

        const auto file = root.getChildFile (folders[random.nextInt (folders.size())] + name + ".tam");
        // Keeps a candidate only if the file's name is exactly what was built and the file lies
        // under the root, so only files really created under that name are counted.
        if (file.getFileName() == name + ".tam" && file.isAChildOf (root))
            files.addIfNotAlreadyThere (writeFile (file, "x"));
    }

    juce::StringArray expected;
    // The search is recursive and includes hidden folders and files. Cutting at the last ".tam"
    // turns "Bass.TAM.tam" into "Bass.TAM".
    for (const auto& file : root.findChildFiles (juce::File::findFiles, true, "*.tam"))
    {
        auto name = file.getRelativePathFrom (root).replaceCharacter ('\\', '/');
        name = name.substring (0, name.lastIndexOf (".tam"));
        if (name.isNotEmpty() && store.resolvePresetPath (name) == file.getFullPathName())
            expected.add (name);
    }
    expected.sort (false);

    // More than 100 distinct files make sure the comparison covers many odd names, not a handful.
    ASSERT_GT (files.size(), 100);
    EXPECT_EQ (store.listPresets(), expected);
}
