#include "PresetTestSupport.h"
#include "ScopedLocale.h"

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
