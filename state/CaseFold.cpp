/*
 * Case folding without locale, a folding equality test and a natural-order comparison. fold looks
 * each code point above ASCII up in CaseFoldTable's sorted runs. compareNatural walks both strings
 * one character at a time: it skips blanks, hands runs of digits to compareNumbers, or to
 * compareFractions when either run starts with '0', then compares the folded characters. The
 * helpers take their Pointer arguments by value, so they never move the caller's position.
 */
#include "state/CaseFold.h"

#include "state/CaseFoldTable.h"
#include "state/UnicodeText.h"

#include <algorithm>
#include <vector>

namespace
{
bool isDigit (juce::juce_wchar c) noexcept
{
    return c >= '0' && c <= '9';
}

// Any code point from 0x80 up that UnicodeText does not call white space counts here, punctuation
// included.
bool isLetterOrDigit (juce::juce_wchar c) noexcept
{
    return isDigit (c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           (c >= 0x80 && !UnicodeText::isWhiteSpace (c));
}

using Pointer = juce::String::CharPointerType;

// Two runs of digits, neither with a leading zero: the longer is the larger, else the first
// difference decides.
int compareNumbers (Pointer p, Pointer q) noexcept
{
    // bias keeps the first differing digit but the loop runs on, because the longer run wins.
    // "123" against "45" sets bias to -1 at '1' against '4', then '3' meets the end of "45" and
    // the result is 1.
    for (auto bias = 0;;)
    {
        const auto c = p.getAndAdvance();
        const auto d = q.getAndAdvance();

        if (!isDigit (c) && !isDigit (d))
            return bias;
        if (!isDigit (c))
            return -1;
        if (!isDigit (d))
            return 1;
        if (c != d && bias == 0)
            bias = c < d ? -1 : 1;
    }
}

// Two runs of digits, one with a leading zero: compared as fractions, digit by digit.
int compareFractions (Pointer p, Pointer q) noexcept
{
    // The first differing digit decides, and a run that is a prefix of the other is smaller: "05"
    // against "050" gives -1.
    for (;;)
    {
        const auto c = p.getAndAdvance();
        const auto d = q.getAndAdvance();

        if (!isDigit (c) && !isDigit (d))
            return 0;
        if (!isDigit (c))
            return -1;
        if (!isDigit (d))
            return 1;
        if (c != d)
            return c < d ? -1 : 1;
    }
}

Pointer skipWhiteSpace (Pointer p) noexcept
{
    while (UnicodeText::isWhiteSpace (*p))
        ++p;
    return p;
}
} // namespace

namespace CaseFold
{
juce::juce_wchar fold (juce::juce_wchar c) noexcept
{
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;

    // upper_bound finds the first run that starts after the code. Only the run before it can hold
    // the code, and only if the code lies within that run and on its step.
    const auto* end = CaseFoldTable::runs + CaseFoldTable::numRuns;
    const auto* run =
        std::upper_bound (CaseFoldTable::runs, end, (std::uint32_t)c,
                          [] (std::uint32_t code, const CaseFoldTable::Run& r) { return code < r.first; });

    if (run == CaseFoldTable::runs)
        return c;

    --run;
    const auto code = (std::uint32_t)c;

    if (code > run->last || (code - run->first) % run->step != 0)
        return c;

    return (juce::juce_wchar) ((std::int64_t)code + run->delta);
}

juce::String fold (const juce::String& text)
{
    std::vector<juce::juce_wchar> folded;
    // Each character takes at least one UTF-8 byte, so this reserves room for all of them plus the
    // terminator.
    folded.reserve (text.getNumBytesAsUTF8() + 1);
    auto changed = false;

    for (auto p = text.getCharPointer(); !p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        folded.push_back (fold (c));
        changed = changed || folded.back() != c;
    }

    // When nothing folded, the original string is returned and no new one is built.
    if (!changed)
        return text;

    folded.push_back (0);
    return juce::String (juce::CharPointer_UTF32 (folded.data()));
}

bool equalIgnoringCase (const juce::String& a, const juce::String& b)
{
    auto p = a.getCharPointer();
    auto q = b.getCharPointer();

    for (;;)
    {
        const auto c = p.getAndAdvance();
        const auto d = q.getAndAdvance();

        // Characters are folded only when the raw ones differ. The end test comes after the
        // comparison, so the result is true only when both strings reach their terminator
        // together.
        if (c != d && fold (c) != fold (d))
            return false;

        if (c == 0 || d == 0)
            return c == d;
    }
}

int compareNatural (const juce::String& a, const juce::String& b)
{
    auto p = a.getCharPointer();
    auto q = b.getCharPointer();

    for (auto first = true;; first = false)
    {
        // Leading blanks are skipped with no verdict. Later, where one side is at a blank and the
        // other at a character, the side with the blank sorts first ("a b" before "ab"), and a
        // side that has ended sorts first.
        const auto blankBefore = UnicodeText::isWhiteSpace (*p);
        const auto blankAfter = UnicodeText::isWhiteSpace (*q);

        if (!first && blankBefore != blankAfter)
        {
            if (p.isEmpty())
                return -1;
            if (q.isEmpty())
                return 1;
            return blankAfter ? 1 : -1;
        }

        p = skipWhiteSpace (p);
        q = skipWhiteSpace (q);

        // A tie means both runs are the same digits, so the character step below walks them one at
        // a time.
        if (isDigit (*p) && isDigit (*q))
            if (const auto byNumber = (*p == '0' || *q == '0') ? compareFractions (p, q) : compareNumbers (p, q);
                byNumber != 0)
                return byNumber;

        auto c = p.getAndAdvance();
        auto d = q.getAndAdvance();

        if (c != d)
        {
            c = fold (c);
            d = fold (d);
        }

        if (c == d)
        {
            if (c == 0)
                return 0;
            continue;
        }

        // Letters and digits sort after other signs; otherwise the folded code points decide.
        if (isLetterOrDigit (c) != isLetterOrDigit (d))
            return isLetterOrDigit (c) ? 1 : -1;

        return c < d ? -1 : 1;
    }
}
} // namespace CaseFold
