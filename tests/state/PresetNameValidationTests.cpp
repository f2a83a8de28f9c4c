/*
 * Tests how PresetStore::validatePresetName turns typed text into a preset file name, and how
 * isReservedDeviceName spots device names. Each accepted case must return true, set the cleaned
 * name, clear the error and stay within maxPresetNameLength. Each refused case must return false,
 * clear the cleaned name and give one of two fixed messages.
 */
#include "state/PresetStore.h"

#include <gtest/gtest.h>

namespace
{
// The two exact messages validatePresetName gives on refusal; the refused cases compare against
// them character for character.
const juce::String emptyName ("Preset name cannot be empty.");
const juce::String invalidName ("Invalid preset name.");
} // namespace

TEST (PresetNameValidation, cleansTypedNamesIntoSafeFileNames)
{
    // The cut falls at 36 characters and is counted in characters, not bytes: the last case is 38
    // two-byte characters and keeps 36. After the cut, trailing blanks and full stops go and the
    // extension is stripped again, so "01234567890123456789012345678901.tamxyz" is cut to
    // "…01.tam" and ends as its first 32 characters.
    const std::pair<juce::String, juce::String> accepted[]{
        {"My Bass", "My Bass"},
        {"  Bass.TAM ", "Bass"},
        {"Bass .tam", "Bass"},
        {"a\"b*c/d:e<f>g?h\\i|j", "a b c d e f g h i j"},
        {"Tab\there", "Tab here"},
        {"Line\r\nEnd", "Line End"},
        {juce::String ("Del") + juce::juce_wchar (127) + "ete", "Del ete"},
        {"Ratio: 4", "Ratio 4"},
        {"Too   many    blanks", "Too many blanks"},
        {"Trailing...", "Trailing"},
        {"Dots . . .", "Dots"},
        {"COM0", "COM0"},
        {"COM10", "COM10"},
        {"CONSOLE", "CONSOLE"},
        {"LPT", "LPT"},
        {"Bass.tam.tam", "Bass"},
        {"Bass.TAM.tam", "Bass"},
        {"Bass.tam .", "Bass"},
        {"Bass.tam?", "Bass"},
        {juce::String ("0123456789012345678901234567890123456789"), "012345678901234567890123456789012345"},
        {juce::String ("01234567890123456789012345678901234 6789"), "01234567890123456789012345678901234"},
        {juce::String ("0123456789012345678901234567890123..6789"), "0123456789012345678901234567890123"},
        {juce::String ("01234567890123456789012345678901.tamxyz"), "01234567890123456789012345678901"},
        {juce::String::fromUTF8 (
             "\xc3\xa4\xc3\xb6\xc3\xbc\xc3\xa4\xc3\xb6\xc3\xbc\xc3\xa4\xc3\xb6\xc3\xbc\xc3\xa4\xc3\xb6\xc3\xbc"
             "\xc3\xa4\xc3\xb6\xc3\xbc\xc3\xa4\xc3\xb6\xc3\xbc\xc3\xa4\xc3\xb6\xc3\xbc\xc3\xa4\xc3\xb6\xc3\xbc"
             "\xc3\xa4\xc3\xb6\xc3\xbc\xc3\xa4\xc3\xb6\xc3\xbc\xc3\xa4\xc3\xb6\xc3\xbc\xc3\xa4\xc3\xb6\xc3\xbc"
             "\xc3\xa4\xc3\xb6"),
         juce::String::fromUTF8 (
             "\xc3\xa4\xc3\xb6\xc3\xbc\xc3\xa4\xc3\xb6\xc3\xbc\xc3\xa4\xc3\xb6\xc3\xbc\xc3\xa4\xc3\xb6\xc3\xbc"
             "\xc3\xa4\xc3\xb6\xc3\xbc\xc3\xa4\xc3\xb6\xc3\xbc\xc3\xa4\xc3\xb6\xc3\xbc\xc3\xa4\xc3\xb6\xc3\xbc"
             "\xc3\xa4\xc3\xb6\xc3\xbc\xc3\xa4\xc3\xb6\xc3\xbc\xc3\xa4\xc3\xb6\xc3\xbc\xc3\xa4\xc3\xb6\xc3\xbc")},
    };

    for (const auto& [raw, expected] : accepted)
    {
        // Both outputs start as "stale", so the checks prove validation overwrites each of them
        // rather than leaving them as they were.
        juce::String cleaned ("stale"), error ("stale");
        EXPECT_TRUE (PresetStore::validatePresetName (raw, cleaned, error)) << raw;
        EXPECT_EQ (cleaned, expected) << raw;
        EXPECT_EQ (error, "") << raw;
        EXPECT_LE (cleaned.length(), PresetStore::maxPresetNameLength);
    }
}

TEST (PresetNameValidation, refusesEmptyDotOnlyAndReservedNames)
{
    const std::pair<juce::String, juce::String> refused[]{
        {"", emptyName},
        {"   \t ", emptyName},
        {".", invalidName},
        {"...", invalidName},
        {" . . ", invalidName},
        {"***", invalidName},
        {".tam", invalidName},
        {".tam.tam", invalidName},
        {"con", invalidName},
        {"Con.backup", invalidName},
        {"LPT5", invalidName},
        {"com1", invalidName},
        {"NUL.tam", invalidName},
        {"aux", invalidName},
        {"PRN.", invalidName},
        {"nul.tam.tam", invalidName},
        {"COM9.x", invalidName},
        {"a..b", invalidName},
        {"Intro...Outro", invalidName},
        {"..b", invalidName},
        {".hidden", invalidName},
        {" .Bass_temp1a2b", invalidName},
        {"a .. b", invalidName},
    };

    // Whitespace alone gives the empty message, but "***" gives the invalid one. Emptiness is
    // therefore judged before forbidden characters become blanks, and a name that cleans to
    // nothing counts as invalid.
    for (const auto& [raw, expected] : refused)
    {
        // Only cleaned starts non-empty, so the check below shows a refusal clears it.
        juce::String cleaned ("stale"), error;
        EXPECT_FALSE (PresetStore::validatePresetName (raw, cleaned, error)) << raw;
        EXPECT_EQ (error, expected) << raw;
        EXPECT_EQ (cleaned, "") << raw;
    }
}

// Only the part before the first full stop is compared, and case is ignored. So "lpt3.a.b" counts
// but "A.CON" does not, and COM and LPT count only with a single digit from 1 to 9.
TEST (PresetNameValidation, knowsTheReservedDeviceNames)
{
    for (const char* name : {"CON", "prn", "Aux", "NUL", "COM1", "com9", "LPT1", "lpt9", "CON.txt", "lpt3.a.b"})
        EXPECT_TRUE (PresetStore::isReservedDeviceName (name)) << name;

    for (const char* name : {"", "CONS", "COM", "COM0", "COM10", "LPTX", "xCON", "Console", "A.CON"})
        EXPECT_FALSE (PresetStore::isReservedDeviceName (name)) << name;
}
