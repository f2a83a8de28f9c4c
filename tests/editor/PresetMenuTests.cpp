// The order presets are listed and stepped in, from a listing alone.
#include "ui/editor/PresetMenu.h"

#include <gtest/gtest.h>

namespace
{
std::vector<juce::String> menuOrder (const juce::StringArray& listed)
{
    return PresetMenu::pathsInMenuOrder (PresetMenu::makePresetList (listed));
}
} // namespace

TEST (PresetMenu, splitsAPathIntoItsFirstFolderAndLastName)
{
    struct Case
    {
        const char* path;
        bool splits;
        const char* folder;
        const char* name;
    };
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
        if (c.splits)
        {
            EXPECT_EQ (folder, c.folder) << c.path;
            EXPECT_EQ (name, c.name) << c.path;
        }
    }
}

TEST (PresetMenu, factoryDefaultFirstNumbersInNumericOrderUserAfterOthersLooseLast)
{
    const auto order = menuOrder ({"User/Preset 10", "Loose 2", "Factory/Zed", "User/preset 2", "Artists/B",
                                   "Factory/Default", "Factory/Alpha 10", "Factory/alpha 9", "Artists/a", "Loose 10"});
    const std::vector<juce::String> expected{"Factory/Default", "Factory/alpha 9", "Factory/Alpha 10", "Factory/Zed",
                                             "Artists/a",       "Artists/B",       "User/preset 2",    "User/Preset 10",
                                             "Loose 2",         "Loose 10"};
    EXPECT_EQ (order, expected);
}

TEST (PresetMenu, anotherSpellingOfTheUserFolderIsLeftOut)
{
    const auto order = menuOrder ({"user/Mine", "User/Kept", "USER/Other", "Factory/Default"});
    const std::vector<juce::String> expected{"Factory/Default", "User/Kept"};
    EXPECT_EQ (order, expected);

    const auto groups = PresetMenu::groupPresetsByFolder (PresetMenu::makePresetList ({"user/Mine", "Factory/A"}));
    EXPECT_EQ (PresetMenu::folderSequence (groups), juce::StringArray ("Factory"));
}

TEST (PresetMenu, nestedPresetsBelongToTheirFirstFolderUnderTheirLastName)
{
    const auto groups = PresetMenu::groupPresetsByFolder (PresetMenu::makePresetList ({"User/Sub/Bass", "User/A"}));
    ASSERT_EQ (groups.folders.count ("User"), 1u);
    const auto& user = groups.folders.at ("User");
    ASSERT_EQ (user.size(), 2u);
    EXPECT_EQ (user[0].name, "A");
    EXPECT_EQ (user[1].name, "Bass");
    EXPECT_EQ (user[1].path, "User/Sub/Bass");
    EXPECT_FALSE (user[1].isFactory);
}

TEST (PresetMenu, anEmptyListingStillOffersTheDefault)
{
    const auto list = PresetMenu::makePresetList ({});
    ASSERT_EQ (list.size(), 1u);
    EXPECT_EQ (list[0].path, "Factory/Default");
    EXPECT_EQ (list[0].name, "Default");
    EXPECT_TRUE (list[0].isFactory);
    EXPECT_EQ (menuOrder ({}), std::vector<juce::String>{"Factory/Default"});

    const auto groups = PresetMenu::groupPresetsByFolder ({});
    ASSERT_EQ (groups.rootEntries.size(), 1u);
    EXPECT_EQ (groups.rootEntries[0].path, "Factory/Default");
}

TEST (PresetMenu, factoryPresetsAreMarkedIgnoringCase)
{
    const auto list = PresetMenu::makePresetList ({"factory/X", "FactoryX/Y", "User/Z"});
    for (const auto& entry : list)
        EXPECT_EQ (entry.isFactory, entry.path == "factory/X") << entry.path;
}
