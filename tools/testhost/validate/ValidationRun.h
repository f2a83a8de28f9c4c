#pragma once

#include "PluginHost.h"
#include "Watchdog.h"

#include <iostream>

// One run of the validation battery: the bundle under test, the logged seed every random choice
// comes from, the watchdog, and the tally of passed, failed and skipped checks.
class ValidationRun
{
public:
    ValidationRun (juce::File bundleToTest, juce::int64 seedToUse);

    const juce::File bundle;
    const juce::int64 seed;
    juce::Random random;

    // The C and C++ locales, which a plug-in must leave as it found them.
    static juce::String currentLocale();
    const juce::String localeAtStart = currentLocale();

    // A fresh instance of the plug-in; null (with a failure noted against check) when it cannot load.
    std::unique_ptr<TestHost::Plugin> load (int check, double sampleRate = 48000.0, int blockSize = 512);

    void beginCheck (int number, const juce::String& title);
    void fail (const juce::String& message);
    void note (const juce::String& message);
    void skip (const juce::String& reason);
    void endCheck();

    void progress (const juce::String& where) { watchdog.progress (where); }
    bool currentCheckFailed() const { return failuresInCheck > 0; }

    // Prints the verdict line; returns the process exit code.
    int finish();

private:
    Watchdog watchdog{60};
    int check = 0;
    juce::String title;
    int failuresInCheck = 0;
    bool skipped = false;
    juce::uint32 checkStartMs = 0;
    int passed = 0, failed = 0, skippedChecks = 0;
};
