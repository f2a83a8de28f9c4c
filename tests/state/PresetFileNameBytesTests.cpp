#include "PresetTestSupport.h"
#include "RawFileNames.h"

#include "state/Utf8Text.h"

#include <cstring>
#include <sys/time.h>

// Archives made on other systems unpack with names that are not UTF-8 (Latin-1's "é" is the lone
// byte 0xE9). Such a name is left out of the listing and its folder named, so no entry ever
// stands for another file, and everything beside it keeps working: the presets it could be taken
// for load, are overwritten and deleted as themselves, and it keeps its bytes.
namespace
{
enum class Where
{
    user,           // a preset file in User
    factory,        // a preset file in Factory
    folderInUser,   // a folder in User holding a preset
    linkInUser,     // a link in User to an outside folder holding a preset
    linkTargetName, // an outside folder holding a preset, linked as User/Away
    userLinked,     // an outside folder holding a preset, linked as User itself
};

struct Row
{
    const char* what;
    Where where;
    std::string name;
    const char* toldFolder; // the folder the listing names, or none
};

const Row rows[]{
    {"a lone 0xC0", Where::user, "\xC0 la carte classique.tam", "User"},
    {"Latin-1 e acute after a shorter preset's name", Where::user, "Caf\xE9.tam", "User"},
    {"a lone 0xE0", Where::user, "\xE0.tam", "User"},
    {"a lone continuation byte 0x80", Where::user, "\x80.tam", "User"},
    {"a lone 0xBA", Where::user, "\xBA.tam", "User"},
    {"an overlong slash", Where::user,
     "\xC0\xAF"
     "Drum_temp1.tam",
     "User"},
    {"a hidden overlong slash", Where::user,
     ".\xC0\xAF"
     "Drum_temp1.tam",
     nullptr},
    {"an overlong slash in a three-byte form", Where::user, "Ca\xE0\x80\xAF.tam", "User"},
    {"a truncated three-byte sequence", Where::user, "Ca\xE2\x82.tam", "User"},
    {"a truncated four-byte sequence", Where::user, "Ca\xF0\x9F\x8E.tam", "User"},
    {"a surrogate", Where::user, "Ca\xED\xA0\x80.tam", "User"},
    {"a code point past U+10FFFF", Where::user, "Ca\xF4\x90\x80\x80.tam", "User"},
    {"a lone 0xC0 in Factory", Where::factory, "\xC0 la carte classique.tam", "Factory"},
    {"a hidden double overlong slash in Factory", Where::factory,
     ".\xC0\xAF..\xC0\xAF"
     "Loose_temp2.tam",
     nullptr},
    {"a folder's name", Where::folderInUser, "\xC0 folder", "User"},
    {"a linked folder's name", Where::linkInUser, "\xE9t\xE9", "User"},
    {"the name of the outside folder a link leads to", Where::linkTargetName, "\xC0 outside", nullptr},
    {"the name of the outside folder User is linked to", Where::userLinked, "\xE9t\xE9", nullptr},
};

// Presets a cut-short or mangled name could be taken for, each with bytes of its own.
const char* const neighbours[]{"User/Ca.tam", "User/Drum_temp1.tam", "Factory/Loose_temp2.tam", "Loose_temp2.tam"};

void makeOld (const std::string& path)
{
    // Older than any save takes, so nothing is spared for being new.
    const struct timeval hourAgo[2]{{::time (nullptr) - 3600, 0}, {::time (nullptr) - 3600, 0}};
    ::lutimes (path.c_str(), hourAgo);
}
} // namespace

TEST_F (PresetStoreTest, aNameThatIsNotUtf8IsLeftOutItsFolderIsNamedAndNothingElseIsTouched)
{
    const auto root = presetsFolder();
    const auto outside = home.folder.getChildFile ("Elsewhere");
    const auto preset = bytesOf (root.getChildFile ("Factory/Default.tam")).toString().toStdString();
    ASSERT_FALSE (preset.empty());

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what + (": " + RawFileNames::escaped (row.name)));
        const auto user = RawFileNames::in (root, "User");
        const auto userTarget = RawFileNames::in (outside, row.name);
        if (row.where == Where::userLinked)
        {
            ASSERT_TRUE (outside.createDirectory());
            ASSERT_TRUE (RawFileNames::makeFolder (userTarget));
            RawFileNames::removeTree (user);
            ASSERT_TRUE (RawFileNames::makeLink (user, userTarget));
        }

        std::vector<std::string> neighbourBytes;
        for (const auto* neighbour : neighbours)
        {
            const auto path = RawFileNames::in (root, neighbour);
            const auto gain = "value=\"" + std::to_string (neighbourBytes.size() + 1) + ".0\"";
            neighbourBytes.push_back (
                juce::String (preset)
                    .replace ("id=\"inGainDb\" value=\"0.0\"", "id=\"inGainDb\" " + juce::String (gain))
                    .toStdString());
            ASSERT_NE (neighbourBytes.back(), preset);
            ASSERT_TRUE (RawFileNames::makeFile (path, neighbourBytes.back()));
            makeOld (path);
        }
        const auto listedBefore = store.listPresets();

        // The odd entry, and what the listing should add for it.
        std::string odd;
        juce::StringArray added;
        switch (row.where)
        {
        case Where::user:
            odd = RawFileNames::in (root, "User/" + row.name);
            break;
        case Where::factory:
            odd = RawFileNames::in (root, "Factory/" + row.name);
            break;
        case Where::userLinked:
            odd = RawFileNames::in (userTarget, "Inside.tam");
            added.add ("User/Inside");
            break;
        case Where::folderInUser:
        case Where::linkInUser:
        case Where::linkTargetName:
        {
            const auto inUser = row.where == Where::folderInUser;
            const auto folder = inUser
                                    ? RawFileNames::in (root, "User/" + row.name)
                                    : RawFileNames::in (outside, row.where == Where::linkInUser ? "Plain" : row.name);
            outside.createDirectory();
            ASSERT_TRUE (RawFileNames::makeFolder (folder));
            if (!inUser)
            {
                const auto link = row.where == Where::linkInUser ? row.name : std::string ("Away");
                ASSERT_TRUE (RawFileNames::makeLink (RawFileNames::in (root, "User/" + link), folder));
            }
            if (row.where == Where::linkTargetName)
                added.add ("User/Away/Inside");
            odd = RawFileNames::in (folder, "Inside.tam");
            break;
        }
        }
        ASSERT_TRUE (RawFileNames::makeFile (odd, "odd " + preset));
        makeOld (odd);

        juce::StringArray unreadable, cut, told;
        const auto listed = store.listPresets (&unreadable, &cut, &told);

        auto expected = listedBefore;
        expected.addArray (added);
        expected.sort (false);
        auto listedSorted = listed;
        listedSorted.sort (false);
        EXPECT_EQ (listedSorted, expected) << listed.joinIntoString ("|");
        EXPECT_EQ (told, row.toldFolder != nullptr ? juce::StringArray (row.toldFolder) : juce::StringArray());
        EXPECT_TRUE (cut.isEmpty());

        for (const auto& name : listed)
        {
            const auto* bytes = name.toRawUTF8();
            EXPECT_TRUE (Utf8Text::isValid (bytes, std::strlen (bytes))) << name;
            EXPECT_TRUE (juce::File (store.resolvePresetPath (name)).existsAsFile()) << name;
        }

        // Each neighbour loads as itself; "Ca" is overwritten and then deleted as itself.
        for (size_t i = 0; i < std::size (neighbours); ++i)
        {
            const auto name = juce::String (neighbours[i]).dropLastCharacters (4);
            EXPECT_TRUE (listed.contains (name)) << name;
            EXPECT_TRUE (store.loadPresetFile (store.resolvePresetPath (name))) << name;
            EXPECT_FLOAT_EQ (owner.value ("inGainDb"), (float)i + 1.0f) << name;
        }

        {
            juce::String saved;
            EXPECT_TRUE (store.saveUserPreset ("Ca", saved).wasOk());
            EXPECT_EQ (saved, "User/Ca");
        }
        EXPECT_TRUE (juce::File (store.resolvePresetPath ("User/Ca")).deleteFile());
        EXPECT_FALSE (RawFileNames::exists (RawFileNames::in (root, "User/Ca.tam")));

        EXPECT_EQ (RawFileNames::contents (odd), "odd " + preset) << "the odd entry keeps its bytes";
        for (size_t i = 1; i < std::size (neighbours); ++i)
            EXPECT_EQ (RawFileNames::contents (RawFileNames::in (root, neighbours[i])), neighbourBytes[i])
                << neighbours[i];

        for (const auto* neighbour : neighbours)
            RawFileNames::removeTree (RawFileNames::in (root, neighbour));
        RawFileNames::removeTree (odd);
        for (const auto& name : {std::string ("Away"), row.name})
            RawFileNames::removeTree (RawFileNames::in (root, "User/" + name));
        RawFileNames::removeTree (outside.getFullPathName().toStdString());
        if (row.where == Where::userLinked)
        {
            RawFileNames::removeTree (user);
            ASSERT_TRUE (RawFileNames::makeFolder (user));
        }
    }
}
