#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

// Every test process gets a HOME of its own, so nothing a test writes (preset folders, settings)
// reaches the real user's folders and every process starts from an empty one.
struct ScopedTestHome
{
    ScopedTestHome()
    {
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getNonexistentChildFile ("quarn-test-home", "", false);
        folder.createDirectory();
        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedTestHome() { folder.deleteRecursively(); }

    juce::File folder;
};
