// The order presets are listed and stepped in, from a listing alone.
#include "ScopedLocale.h"

#include "ui/editor/PresetMenu.h"

#include <gtest/gtest.h>

namespace
{
// Builds the entry list from the raw listing and reads it back in menu order, so each ordering
// test checks both steps together.
std::vector<juce::String> menuOrder (const juce::StringArray& listed)
{
    return PresetMenu::pathsInMenuOrder (PresetMenu::makePresetList (listed));
}
} // namespace

TEST (PresetMenu, splitsAPathIntoItsFirstFolderAndLastName)
{
    // One row per path: whether splitPresetPath accepts it and, if it does, the folder and name it
    // must give.
    struct Case
    {
        const char* path;
        bool splits;
        const char* folder;
        const char* name;
    };
    // Nested paths keep their first folder and last name ("User/Sub/Bass" gives "User" and
    // "Bass"), while a path with an empty folder, an empty last name or no slash must not split.
    const Case cases[]{
        {"User/Bass", true, "User", "Bass"},
        {"User/Sub/Bass", true, "User", "Bass"},
        {"User/Sub/", false, "", ""},
        {"/Bass", false, "", ""},
        {"Bass", false, "", ""},
        {"User/", false, "", ""},
        {"Factory/Default", true, "Factory", "Default"},
    };
    for (const auto& c : cases)
    {
        juce::String folder, name;
        EXPECT_EQ (PresetMenu::splitPresetPath (c.path, folder, name), c.splits) << c.path;
        // The folder and name are compared only when the split succeeds, since a rejected path
        // promises nothing about them.
        if (c.splits)
        {
            EXPECT_EQ (folder, c.folder) << c.path;
            EXPECT_EQ (name, c.name) << c.path;
        }
    }
}

TEST (PresetMenu, factoryDefaultFirstNumbersInNumericOrderUserAfterOthersLooseLast)
{
    // The listing is out of order and mixes letter case. Numbers compare by value, so "preset 2"
    // comes before "Preset 10" even though "1" sorts before "2" digit by digit.
    const auto order = menuOrder ({"User/Preset 10", "Loose 2", "Factory/Zed", "User/preset 2", "Artists/B",
                                   "Factory/Default", "Factory/Alpha 10", "Factory/alpha 9", "Artists/a", "Loose 10"});
    // Factory/Default leads its folder, other folders follow, User comes after them, and paths
    // with no folder come last.
    const std::vector<juce::String> expected{"Factory/Default", "Factory/alpha 9", "Factory/Alpha 10", "Factory/Zed",
                                             "Artists/a",       "Artists/B",       "User/preset 2",    "User/Preset 10",
                                             "Loose 2",         "Loose 10"};
    EXPECT_EQ (order, expected);
}

TEST (PresetMenu, anotherSpellingOfTheUserFolderIsLeftOut)
{
    // Only the exact spelling "User" is kept, so "user/Mine" and "USER/Other" are missing from the
    // menu order.
    const auto order = menuOrder ({"user/Mine", "User/Kept", "USER/Other", "Factory/Default"});
    const std::vector<juce::String> expected{"Factory/Default", "User/Kept"};
    EXPECT_EQ (order, expected);

    // Grouping leaves the lower-case user folder out as well, so the folder sequence holds Factory
    // alone.
    const auto groups = PresetMenu::groupPresetsByFolder (PresetMenu::makePresetList ({"user/Mine", "Factory/A"}));
    EXPECT_EQ (PresetMenu::folderSequence (groups), juce::StringArray ("Factory"));
}

TEST (PresetMenu, nestedPresetsBelongToTheirFirstFolderUnderTheirLastName)
{
    // A nested preset is grouped under its first folder and listed by its last name, while its
    // entry keeps the full path.
    const auto groups = PresetMenu::groupPresetsByFolder (PresetMenu::makePresetList ({"User/Sub/Bass", "User/A"}));
    ASSERT_EQ (groups.folders.count ("User"), 1u);
    const auto& user = groups.folders.at ("User");
    ASSERT_EQ (user.size(), 2u);
    // "A" precedes "Bass" although "User/A" was listed second, so entries within a folder are
    // sorted by name.
    EXPECT_EQ (user[0].name, "A");
    EXPECT_EQ (user[1].name, "Bass");
    EXPECT_EQ (user[1].path, "User/Sub/Bass");
    EXPECT_FALSE (user[1].isFactory);
}

TEST (PresetMenu, anEmptyListingStillOffersTheDefault)
{
    // With nothing listed, the list still holds one factory entry for Factory/Default.
    const auto list = PresetMenu::makePresetList ({});
    ASSERT_EQ (list.size(), 1u);
    EXPECT_EQ (list[0].path, "Factory/Default");
    EXPECT_EQ (list[0].name, "Default");
    EXPECT_TRUE (list[0].isFactory);
    EXPECT_EQ (menuOrder ({}), std::vector<juce::String>{"Factory/Default"});

    // Grouping an empty list also yields the default, found among the root entries.
    const auto groups = PresetMenu::groupPresetsByFolder ({});
    ASSERT_EQ (groups.rootEntries.size(), 1u);
    EXPECT_EQ (groups.rootEntries[0].path, "Factory/Default");
}

TEST (PresetMenu, factoryPresetsAreMarkedIgnoringCase)
{
    // "factory/X" is marked as factory despite its case. "FactoryX/Y" is not, because the folder
    // name must end at the slash.
    const auto list = PresetMenu::makePresetList ({"factory/X", "FactoryX/Y", "User/Z"});
    for (const auto& entry : list)
        EXPECT_EQ (entry.isFactory, entry.path == "factory/X") << entry.path;
}

namespace
{
// Paths of mixed case, numbers with and without leading zeros, blanks, punctuation, letters
// beyond ASCII and nested folders, many of them equal but for letter case.
juce::StringArray generatedPaths (juce::Random& random, int count)
{
    // Several parts are equal but for letter case, and others are the same number with or without
    // leading zeros, so the natural comparison meets ties and near-ties.
    juce::StringArray parts{"Bass", "bass", "BASS", "Pad", "2",  "10",      "007", " ",  "-",   "_", ".",
                            "zeta", "Z",    "9",    "09",  "  ", "Default", "\t",  "x1", "a0b", "~"};
    for (const auto* utf8 : {"\xc3\x84rger", "\xc3\xa4rger", "\xc3\xa9"})
        parts.add (juce::String::fromUTF8 (utf8));
    // The empty folder gives paths with no folder, and "Extra/Deep/" gives nested ones.
    const juce::StringArray folders{"Factory/", "User/", "user/", "Extra/", "Extra/Deep/", ""};

    juce::StringArray paths;
    for (int i = 0; i < count; ++i)
    {
        auto path = folders[random.nextInt (folders.size())];
        // The decrement happens before the comparison, so the body runs exactly n times. For
        // example, nextInt returning 2 sets n to 3 and appends three parts.
        for (int n = 1 + random.nextInt (4); --n >= 0;)
            path << parts[random.nextInt (parts.size())];
        paths.add (path.isEmpty() ? juce::String ("x") : path);
    }
    return paths;
}
} // namespace

// Sorting by keys made once gives exactly the order of the comparison itself, stability included.
TEST (PresetMenu, theOrderIsThatOfTheNaturalComparisonForGeneratedNames)
{
    // A fixed seed makes every run generate the same paths, so a failure repeats.
    juce::Random random (20261213);

    for (int round = 0; round < 20; ++round)
    {
        // Each round lists between 1 and 300 paths.
        const auto paths = generatedPaths (random, 1 + random.nextInt (300));

        std::vector<PresetListEntry> expected;
        for (const auto& path : paths)
            expected.push_back ({path, path, path.startsWithIgnoreCase ("Factory/")});
        // stable_sort keeps paths that compare equal in listed order, so the list must break ties
        // the same way.
        std::stable_sort (expected.begin(), expected.end(),
                          [] (const auto& a, const auto& b) { return PresetMenu::naturalLess (a.path, b.path); });

        const auto list = PresetMenu::makePresetList (paths);
        // The sizes match only if makePresetList adds nothing, such as the default, to a listing
        // that is not empty.
        ASSERT_EQ (list.size(), expected.size());
        for (size_t i = 0; i < list.size(); ++i)
            ASSERT_EQ (list[i].path, expected[i].path) << "round " << round << ", entry " << i;

        // Each folder's grouped entries are checked against the list, filtered to the paths that
        // split into that folder.
        for (const auto& [folder, entries] : PresetMenu::groupPresetsByFolder (list).folders)
        {
            // The folder's entries in the order of the list, as grouping finds them.
            std::vector<PresetListEntry> sorted;
            for (const auto& entry : list)
            {
                juce::String entryFolder, name;
                if (PresetMenu::splitPresetPath (entry.path, entryFolder, name) && entryFolder == folder)
                    sorted.push_back ({entry.path, name, entry.isFactory});
            }
            ASSERT_EQ (sorted.size(), entries.size()) << folder;

            // In the Factory folder Factory/Default goes first; otherwise names compare naturally,
            // and ties keep list order.
            std::stable_sort (sorted.begin(), sorted.end(),
                              [isFactory = folder.equalsIgnoreCase ("Factory")] (const auto& a, const auto& b)
                              {
                                  const auto aDefault = isFactory && a.path.equalsIgnoreCase ("Factory/Default");
                                  const auto bDefault = isFactory && b.path.equalsIgnoreCase ("Factory/Default");
                                  if (aDefault != bDefault)
                                      return aDefault;
                                  return PresetMenu::naturalLess (a.name, b.name);
                              });
            for (size_t i = 0; i < entries.size(); ++i)
                ASSERT_EQ (entries[i].path, sorted[i].path) << folder << ", entry " << i;
        }
    }
}

// Letters compared by Unicode's case folding, not the locale's: under a Turkish locale "i" once
// sorted after "J" (its upper case is a dotted capital I) and "Ink" before it.
TEST (PresetMenu, theOrderIsTheSameInEveryLocale)
{
    // Turns a UTF-8 literal into a juce::String.
    const auto u = [] (const char* utf8) { return juce::String::fromUTF8 (utf8); };
    const juce::StringArray listed{
        "User/Jazz", "User/iris",   "User/Ink",  u ("User/\xc3\x84pfel"), "User/Zebra", u ("User/\xc4\xb1l\xc4\xb1k"),
        "User/ilik", "User/Pad 10", "User/pad 9"};
    const std::vector<juce::String> expected{"User/ilik",
                                             "User/Ink",
                                             "User/iris",
                                             "User/Jazz",
                                             "User/pad 9",
                                             "User/Pad 10",
                                             "User/Zebra",
                                             u ("User/\xc3\x84pfel"),
                                             u ("User/\xc4\xb1l\xc4\xb1k")};

    // The same listing and expectation are checked under each locale in turn.
    for (const auto* name : {"C", "de_DE", "tr_TR"})
    {
        SCOPED_TRACE (name);
        ScopedLocale locale ({name, (juce::String (name) + ".UTF-8").toRawUTF8()}, name,
                             juce::File (QUARN_SCREENSHOT_DIR).getSiblingFile ("locales"), [] { return true; });
        // When none of the given names can be set up, the locale is skipped rather than failed.
        if (!locale.active)
            GTEST_SKIP() << name << " could not be found or built on this machine";
        EXPECT_EQ (menuOrder (listed), expected);
    }
}
