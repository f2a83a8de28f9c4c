/*
 * Keeps the log and tally of one validation run. beginCheck resets the per-check state and starts
 * a timer, and fail, note and skip report into the current check. endCheck then sorts the check as
 * failed, skipped or passed, in that order of precedence. Each check must be bracketed by
 * beginCheck and endCheck, and finish comes last and returns 0 only when no check failed.
 */
#include "ValidationRun.h"

#include <clocale>
#include <locale>

namespace
{
// Enough failures of one check to see the pattern without flooding the log.
constexpr int maxPrintedFailures = 12;
} // namespace

ValidationRun::ValidationRun (juce::File bundleToTest, juce::int64 seedToUse)
    : bundle (std::move (bundleToTest))
    , seed (seedToUse)
    , random (seedToUse)
{
    // The seed is printed first because the random generator is built from it, so a failing run
    // can be repeated exactly.
    std::cout << "validate: " << bundle.getFullPathName() << "\nseed: " << seed << " (repeat with --seed " << seed
              << ")" << std::endl;
}

juce::String ValidationRun::currentLocale()
{
    // Reports both the C locale, queried by passing null to setlocale, and the global C++ locale's
    // name, so a change to either shows up against localeAtStart.
    return juce::String (std::setlocale (LC_ALL, nullptr)) + " / " + juce::String (std::locale().name());
}

std::unique_ptr<TestHost::Plugin> ValidationRun::load (int checkNumber, double sampleRate, int blockSize)
{
    juce::String error;
    auto plugin = TestHost::Plugin::load (bundle, sampleRate, blockSize, error);
    if (plugin == nullptr)
    {
        // A load failure counts against the run only when the caller's check number is the current
        // check; otherwise the error is printed and failuresInCheck is left alone.
        if (checkNumber == check)
            fail ("cannot load the plug-in: " + error);
        else
            std::cout << "  cannot load the plug-in: " << error << std::endl;
    }
    return plugin;
}

void ValidationRun::beginCheck (int number, const juce::String& checkTitle)
{
    check = number;
    title = checkTitle;
    failuresInCheck = 0;
    skipped = false;
    checkStartMs = juce::Time::getMillisecondCounter();
    progress ("check " + juce::String (number));
    std::cout << "\n[" << number << "] " << title << std::endl;
}

void ValidationRun::fail (const juce::String& message)
{
    // Every failure is counted, but only the first 12 are printed; the 13th prints one notice and
    // later ones print nothing.
    if (++failuresInCheck <= maxPrintedFailures)
        std::cout << "  FAIL [" << check << "] " << message << std::endl;
    else if (failuresInCheck == maxPrintedFailures + 1)
        std::cout << "  FAIL [" << check << "] ... (further failures of this check are counted, not printed)"
                  << std::endl;
}

void ValidationRun::note (const juce::String& message)
{
    std::cout << "  " << message << std::endl;
}

void ValidationRun::skip (const juce::String& reason)
{
    skipped = true;
    std::cout << "  SKIPPED [" << check << "] " << reason << std::endl;
}

void ValidationRun::endCheck()
{
    const auto seconds = (double)(juce::Time::getMillisecondCounter() - checkStartMs) / 1000.0;
    const auto time = juce::String (seconds, 1) + " s";

    // A failure outranks a skip, so a check that called both fail and skip counts as failed.
    if (failuresInCheck > 0)
    {
        ++failed;
        std::cout << "[" << check << "] FAILED with " << failuresInCheck << " failure(s) in " << time << std::endl;
    }
    else if (skipped)
    {
        ++skippedChecks;
        std::cout << "[" << check << "] skipped after " << time << std::endl;
    }
    else
    {
        ++passed;
        std::cout << "[" << check << "] passed in " << time << std::endl;
    }
}

int ValidationRun::finish()
{
    std::cout << "\nvalidate: " << passed << " passed, " << failed << " failed, " << skippedChecks << " skipped (seed "
              << seed << ")\nVERDICT: " << (failed == 0 ? "PASS" : "FAIL") << std::endl;
    return failed == 0 ? 0 : 1;
}
