/*
 * Tests for NumberText's two readers. leadingNumber takes the number at the start of a text, after
 * leading blanks, and ignores whatever follows it. It gives no value when no number starts the
 * text or when the number is not finite. leadingInteger reads a whole number in the same way,
 * gives 0 when there is none, and holds it inside the int range. The second test writes random
 * finite doubles in shortest form, adds junk, and checks that each reads back exactly.
 */
#include "parameters/NumberText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <limits>

TEST (NumberText, readsTheLeadingNumberAndNothingElse)
{
    // A comma ends the number, so "1,5" reads 1. An exponent with no digits is dropped, so "1e"
    // reads 1 and "2e+" reads 2. "0x10" stops at the x and reads 0. An exponent too large for a
    // double gives no value rather than infinity.
    const std::pair<const char*, std::optional<double>> cases[]{
        {"6", 6.0},
        {"  -0.5", -0.5},
        {"+3", 3.0},
        {".5", 0.5},
        {"5.", 5.0},
        {"1e3", 1000.0},
        {"-1.000000596046448", -1.000000596046448},
        {"6\"\"\"\"", 6.0},
        {"6 dB", 6.0},
        {"1,5", 1.0},
        {"1e", 1.0},
        {"2e+", 2.0},
        {"0x10", 0.0},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {".e1", std::nullopt},
        {"--5", std::nullopt},
        {"+-5", std::nullopt},
        {"inf", std::nullopt},
        {"-Infinity", std::nullopt},
        {"nan", std::nullopt},
        {"NaN(1)", std::nullopt},
        {"1e4294967297", std::nullopt},
        {"-1e4294967297", std::nullopt},
        {"1e309", std::nullopt},
        {"1e99999999999999999999999", std::nullopt},
    };

    for (const auto& [text, expected] : cases)
        EXPECT_EQ (NumberText::leadingNumber (text), expected) << text;
}

TEST (NumberText, everyDoubleWrittenShortestReadsBackExactlyWhateverFollowsIt)
{
    juce::Random random (20261218);
    const char* const junk[]{"", "\"\"\"", "abc", " 1", ",5", "x", "<", "&quot;"};

    for (int round = 0; round < 100000; ++round)
    {
        double value = 0.0;
        // Random 64-bit patterns reach every exponent, subnormals included. NaN and infinities are
        // drawn again, since to_chars writes them as words that leadingNumber refuses.
        do
        {
            const auto bits = (juce::uint64)random.nextInt64();
            std::memcpy (&value, &bits, sizeof (value));
        } while (!std::isfinite (value));

        char written[64]{};
        // Ending one byte early keeps the zero-filled buffer terminated for juce::String. With no
        // format given, to_chars writes the shortest text that reads back to the same double.
        const auto result = std::to_chars (written, written + sizeof (written) - 1, value);
        ASSERT_EQ (result.ec, std::errc());

        const auto text = juce::String (written) + junk[random.nextInt ((int)std::size (junk))];
        const auto read = NumberText::leadingNumber (text);
        ASSERT_TRUE (read.has_value()) << text;
        ASSERT_EQ (*read, value) << text;
    }
}

TEST (NumberText, integersReadAsTheStateChunkSaysAndHoldAtTheIntRange)
{
    constexpr auto largest = std::numeric_limits<int>::max();
    constexpr auto smallest = std::numeric_limits<int>::min();

    // A fraction is cut off, so "1.9" reads 1. Values outside int stop at its limits instead of
    // wrapping: "2147483648" reads 2147483647.
    const std::pair<const char*, int> cases[]{
        {"5", 5},
        {" -3x", -3},
        {"+7", 7},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"1.9", 1},
        {"2147483647", largest},
        {"2147483648", largest},
        {"99999999999999999999999", largest},
        {"-2147483648", smallest},
        {"-2147483649", smallest},
        {"-99999999999999999999999", smallest},
    };

    for (const auto& [text, expected] : cases)
        EXPECT_EQ (NumberText::leadingInteger (text), expected) << text;
}
