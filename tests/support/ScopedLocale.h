#pragma once

#include <juce_core/juce_core.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>

#include <unistd.h>

// Sets the whole process to a locale while it lives: the machine's own under one of the given
// names, else one built from its source with localedef into a folder of the build (found there
// through LOCPATH). active tells whether a locale with the wanted property could be set; the
// process's locale comes back when the object goes.
struct ScopedLocale
{
    ScopedLocale (std::initializer_list<const char*> names, const char* source, const juce::File& buildFolder,
                  std::function<bool()> hasWantedProperty)
        : previous (std::setlocale (LC_ALL, nullptr))
        , wanted (std::move (hasWantedProperty))
    {
        for (auto* name : names)
            if (use (name))
                return;

        const auto built = juce::String (source) + ".UTF-8";
        if (!buildFolder.getChildFile (built).isDirectory())
        {
            // Built aside and renamed into place: test processes running side by side may build the
            // same locale, and none may take another's half-written one.
            buildFolder.createDirectory();
            const auto aside = buildFolder.getChildFile (built + ".part" + juce::String (getpid()));
            juce::ChildProcess localedef;
            if (localedef.start (juce::StringArray{"localedef", "-i", source, "-f", "UTF-8", aside.getFullPathName()}))
                localedef.waitForProcessToFinish (60000);
            // rename() leaves a locale another process put there first as it is.
            if (std::rename (aside.getFullPathName().toRawUTF8(),
                             buildFolder.getChildFile (built).getFullPathName().toRawUTF8()) != 0)
                aside.deleteRecursively();
        }

        setenv ("LOCPATH", buildFolder.getFullPathName().toRawUTF8(), 1);
        if (!use (built.toRawUTF8()))
            unsetenv ("LOCPATH");
    }

    ~ScopedLocale()
    {
        std::setlocale (LC_ALL, previous.c_str());
        unsetenv ("LOCPATH");
    }

    bool use (const char* name)
    {
        active = std::setlocale (LC_ALL, name) != nullptr && wanted();
        if (!active)
            std::setlocale (LC_ALL, previous.c_str());
        return active;
    }

    std::string previous;
    std::function<bool()> wanted;
    bool active = false;
};
