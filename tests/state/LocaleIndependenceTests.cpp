#include "PresetTestSupport.h"
#include "ScopedLocale.h"
#include "TypedValueTexts.h"

#include "parameters/ParameterIds.h"
#include "state/CaseFold.h"

#include <cwctype>

namespace ids = ParameterIds;

namespace
{
// The Turkish locale, where "i" and "I" are no case pair.
struct TurkishLocale : ScopedLocale
{
    TurkishLocale()
        : ScopedLocale ({"tr_TR.UTF-8", "tr_TR.utf8"}, "tr_TR",
                        juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("quarn-locales"),
                        [] { return std::towupper (L'i') != L'I'; })
    {
    }
};
} // namespace

// A host's own value entry (its generic parameter list) hands the typed text to the parameter.
TEST (LocaleIndependence, aHostsValueEntryReadsADecimalCommaAsAPoint)
{
    ParameterOwner owner;
    const struct
    {
        const char* id;
        const char* typed;
        float expected;
    } rows[]{
        {ids::inGainDb, "-6,5", -6.5f},    {ids::inGainDb, "-6.5", -6.5f},     {ids::outGainDb, "2,25 dB", 2.25f},
        {ids::clampCeilDb, "-0,5", -0.5f}, {ids::releaseMs, "37,5", 37.5f},    {ids::releaseMs, "1,000.5", 1000.5f},
        {ids::inputHpf, "123,6", 124.0f},  {ids::inputLpf, "2000,4", 2000.0f}, {ids::inputHpf, "OFF", 0.0f},
        {ids::inGainDb, "12", 12.0f},
    };

    for (const auto& row : rows)
    {
        auto* parameter = owner.tree.getParameter (row.id);
        const auto plain = parameter->convertFrom0to1 (parameter->getValueForText (row.typed));
        EXPECT_NEAR (plain, row.expected, 1e-3f) << row.id << " \"" << row.typed << "\"";
    }
}

// The choice names and on/off words typed into a host's entry, in a locale where "VINTAGE" and
// "vintage" are no case pair for the C library: every text reads as in any other locale.
TEST (LocaleIndependence, choiceNamesAndSwitchWordsInAnyLetterCaseUnderATurkishLocale)
{
    TurkishLocale locale;
    if (!locale.active)
        GTEST_SKIP() << "no Turkish locale could be found or built on this machine";

    ParameterOwner owner;
    const auto check = [&] (const char* id, const juce::String& typed, double expected)
    {
        auto* parameter = owner.tree.getParameter (id);
        const auto value = parameter->getValueForText (typed);
        if (juce::exactlyEqual (expected, TypedValueTexts::refused))
            EXPECT_TRUE (std::isnan (value)) << id << " \"" << typed << "\" taken as " << value;
        else
            EXPECT_EQ (parameter->convertFrom0to1 (value), (float)expected) << id << " \"" << typed << "\"";
    };

    for (const auto& row : TypedValueTexts::optionRows)
    {
        const auto typed = juce::String::fromUTF8 (row.text);
        check (ids::safeLimiterMode, typed, row.limiterMode);
        check (ids::clampLinkMode, typed, row.clampLink);
        check (ids::mode, typed, row.mode);
        for (const auto* id : {ids::bypassOn, ids::warm, ids::clara, ids::trafo, ids::tube, ids::grit, ids::fx})
            check (id, typed, row.onOff);
    }
}

TEST (LocaleIndependence, namesInAnotherLetterCaseMatchUnderATurkishLocale)
{
    TurkishLocale locale;
    if (!locale.active)
        GTEST_SKIP() << "no Turkish locale could be found or built on this machine";

    const struct
    {
        juce::String a, b;
        bool same;
    } rows[]{
        {"kite", "KITE", true},
        {"User/Kite", "user/kITE", true},
        {juce::String::fromUTF8 ("\xc3\xa4rger"), juce::String::fromUTF8 ("\xc3\x84RGER"), true},
        {"kite", "kites", false},
        {"kite", "kate", false},
        {"", "", true},
        {"a", "", false},
    };

    for (const auto& row : rows)
    {
        EXPECT_EQ (CaseFold::equalIgnoringCase (row.a, row.b), row.same) << row.a << " / " << row.b;
        EXPECT_EQ (CaseFold::equalIgnoringCase (row.b, row.a), row.same) << row.b << " / " << row.a;
        EXPECT_EQ (CaseFold::fold (row.a) == CaseFold::fold (row.b), row.same) << row.a << " / " << row.b;
    }
}

namespace
{
juce::String utf8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}

// The process in each of these locales in turn (C, a German, a Japanese and a Turkish one), each
// built from the system's sources when the machine lacks it.
void inEveryLocale (const std::function<void (const char*)>& check)
{
    for (const auto* name : {"C", "de_DE", "ja_JP", "tr_TR"})
    {
        SCOPED_TRACE (name);
        ScopedLocale locale ({name, (juce::String (name) + ".UTF-8").toRawUTF8()}, name,
                             juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("quarn-locales"),
                             [] { return true; });
        if (!locale.active)
            GTEST_SKIP() << name << " could not be found or built on this machine";
        check (name);
    }
}
} // namespace

// Unicode's simple case folding: "ı" (dotless i) and "İ" (dotted capital I) pair with no plain i,
// the capital sharp s with the small one; the same under every locale.
TEST (LocaleIndependence, letterCaseIsFoldedByUnicodesSimpleFoldingInEveryLocale)
{
    const struct
    {
        juce::String a, b;
        bool same;
    } rows[]{
        {"Kite", "KITE", true},
        {utf8 ("\xc4\xb1l\xc4\xb1k"), "ilik", false}, // ılık / ilik
        {utf8 ("\xc4\xb1l\xc4\xb1k"), "ILIK", false}, // ılık / ILIK
        {utf8 ("\xc4\xb0LIK"), "ilik", false},        // İLIK / ilik
        {utf8 ("Stra\xc3\x9f"
               "e"),
         utf8 ("STRA\xe1\xba\x9e"
               "E"),
         true}, // Straße / STRAẞE
        {utf8 ("Stra\xc3\x9f"
               "e"),
         "STRASSE", false},                                   // no full folding
        {utf8 ("\xc5\xbf"), "S", true},                       // long s
        {utf8 ("\xcf\x82"), utf8 ("\xce\xa3"), true},         // final sigma / Sigma
        {utf8 ("\xe1\x8e\xa0"), utf8 ("\xea\xad\xb0"), true}, // Cherokee A, both cases
        {utf8 ("\xc7\x85"), utf8 ("\xc7\x84"), true},         // Dz / DZ with caron
        {utf8 ("\xc3\xa4rger"), utf8 ("\xc3\x84RGER"), true},
        {"kite", "kites", false},
    };

    inEveryLocale (
        [&] (const char*)
        {
            for (const auto& row : rows)
            {
                EXPECT_EQ (CaseFold::equalIgnoringCase (row.a, row.b), row.same) << row.a << " / " << row.b;
                EXPECT_EQ (CaseFold::fold (row.a) == CaseFold::fold (row.b), row.same) << row.a << " / " << row.b;
                EXPECT_EQ (CaseFold::compareNatural (row.a, row.b) == 0, row.same) << row.a << " / " << row.b;
            }
        });
}

// A typed name comes out of the validator the same under every locale: Unicode's blanks are
// trimmed at the ends and kept inside; zero-width characters and combining marks are no blanks.
TEST (LocaleIndependence, presetNamesAreCleanedTheSameInEveryLocale)
{
    const struct
    {
        juce::String typed, cleaned;
    } rows[]{
        {utf8 ("Pad\xe3\x80\x80"), "Pad"},
        {utf8 ("\xe2\x80\x83Pad\xe2\x80\x83"), "Pad"},
        {utf8 ("Pad\xc2\xa0"), "Pad"},
        {utf8 ("Pad\xe1\x9a\x80"), "Pad"},
        {utf8 ("Pad\xe3\x80\x80.tam"), "Pad"},
        {utf8 ("Pad.\xe3\x80\x80."), "Pad"},
        {utf8 ("Pad\xe3\x80\x80Two"), utf8 ("Pad\xe3\x80\x80Two")},
        {utf8 ("Pad\xe2\x80\x8b"), utf8 ("Pad\xe2\x80\x8b")},
        {utf8 ("\xef\xbb\xbfPad"), utf8 ("\xef\xbb\xbfPad")},
        {utf8 ("Cafe\xcc\x81"), utf8 ("Cafe\xcc\x81")},
        {utf8 ("\xc4\xb1l\xc4\xb1k"), utf8 ("\xc4\xb1l\xc4\xb1k")},
    };

    inEveryLocale (
        [&] (const char*)
        {
            for (const auto& row : rows)
            {
                juce::String cleaned, error;
                EXPECT_TRUE (PresetStore::validatePresetName (row.typed, cleaned, error)) << row.typed << ": " << error;
                EXPECT_EQ (cleaned, row.cleaned) << row.typed;
            }

            for (const auto* blanks : {"\xe3\x80\x80", "\xe2\x80\x83\xc2\xa0", "\xe2\x80\xa8"})
            {
                juce::String cleaned, error;
                EXPECT_FALSE (PresetStore::validatePresetName (utf8 (blanks), cleaned, error));
                EXPECT_EQ (error, "Preset name cannot be empty.");
            }
        });
}

// A file the writer made is listed, and resolves back to itself, under every locale.
TEST (LocaleIndependence, aSavedPresetIsListedAndResolvedInEveryLocale)
{
    FreshHome home;
    ParameterOwner owner;
    PresetStore store (owner.tree, "Quarn");
    const juce::StringArray typed{utf8 ("Pad\xe3\x80\x80Two"), utf8 ("Pad\xe2\x80\x8b"), utf8 ("\xcc\x81Pad"),
                                  utf8 ("Pad\xe2\x80\x83"), utf8 ("\xe3\x80\x80Lead")};
    juce::StringArray saved;
    {
        ScopedLocale c ({"C"}, "C", {}, [] { return std::iswspace (0x3000) == 0; });
        ASSERT_TRUE (c.active);
        for (const auto& name : typed)
        {
            juce::String savedName;
            ASSERT_TRUE (store.saveUserPreset (name, savedName).wasOk()) << name;
            saved.add (savedName);
        }
    }

    inEveryLocale (
        [&] (const char*)
        {
            const auto listed = store.listPresets();
            for (const auto& name : saved)
            {
                EXPECT_TRUE (listed.contains (name)) << name;
                EXPECT_EQ (store.resolvePresetPath (name),
                           store.getRootFolder().getChildFile (name + ".tam").getFullPathName());
            }
        });

    for (const auto& name : saved)
        store.getRootFolder().getChildFile (name + ".tam").deleteFile();
}

// An older writer kept a name's outer blanks that a host in the C locale did not count as blanks
// ("Pad" and an ideographic space). Such a file stays listed, loadable and deletable by its own
// name in every locale; only names typed from now on lose them.
TEST (LocaleIndependence, aPresetAnOlderWriterNamedWithAnOuterUnicodeBlankStaysReachable)
{
    FreshHome home;
    ParameterOwner owner;
    PresetStore store (owner.tree, "Quarn");
    const juce::StringArray names{utf8 ("User/Pad\xe3\x80\x80"), utf8 ("User/\xe2\x80\x83Lead"),
                                  utf8 ("User/Keys\xc2\xa0")};

    inEveryLocale (
        [&] (const char*)
        {
            for (const auto& name : names)
            {
                const auto file = store.getRootFolder().getChildFile (name + ".tam");
                const auto path = PresetStoreTest::writeFile (
                    file, "<QuarnParams><PARAM id=\"inGainDb\" value=\"-4.5\"/></QuarnParams>");
                owner.set (ParameterIds::inGainDb, 0.0f);

                EXPECT_TRUE (store.listPresets().contains (name)) << name;
                EXPECT_EQ (store.resolvePresetPath (name), path.getFullPathName()) << name;
                EXPECT_TRUE (store.loadPresetFile (store.resolvePresetPath (name))) << name;
                EXPECT_FLOAT_EQ (owner.value (ParameterIds::inGainDb), -4.5f) << name;

                EXPECT_TRUE (juce::File (store.resolvePresetPath (name)).deleteFile()) << name;
                EXPECT_FALSE (file.exists()) << name;
            }
        });
}
