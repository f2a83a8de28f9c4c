#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

// Points HOME (and so the application-data folder) at an empty folder of its own for the life
// of the object, and back afterwards. Every test process runs inside one, so nothing a test
// writes (preset folders, settings) reaches the real user's folders.
struct TemporaryHome
{
    TemporaryHome()
    {
        if (const auto* current = std::getenv ("HOME"))
            previous = current;

        // CTest starts many test processes at once: a name that is merely free when looked at
        // could be taken by two of them, so each takes a unique one.
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getChildFile ("quarn-test-home-" + juce::Uuid().toString());
        folder.createDirectory();
        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~TemporaryHome()
    {
        if (previous.isNotEmpty())
            setenv ("HOME", previous.toRawUTF8(), 1);

        folder.deleteRecursively();
    }

    juce::String previous;
    juce::File folder;
};
