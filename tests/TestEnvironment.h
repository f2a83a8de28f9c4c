#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

// Every test process gets a HOME of its own, so nothing a test writes (preset folders, settings)
// reaches the real user's folders and every process starts from an empty one.
struct ScopedTestHome
{
    ScopedTestHome()
    {
        // CTest starts many test processes at once: a name that is merely free when looked at
        // could be taken by two of them, so each takes a unique one.
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getChildFile ("quarn-test-home-" + juce::Uuid().toString());
        folder.createDirectory();
        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedTestHome() { folder.deleteRecursively(); }

    juce::File folder;
};
