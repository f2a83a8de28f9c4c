#include "state/UserDataFolder.h"

#include "state/Utf8Text.h"

#include <cstdlib>
#include <cstring>

juce::File UserDataFolder::find()
{
#if !JUCE_WINDOWS
    // JUCE expands "~" through HOME, and a HOME of "~" itself would make it recurse; it also takes
    // HOME's bytes as UTF-8 unchecked, and no path below one that is not could be named anyway.
    if (const auto* home = std::getenv ("HOME");
        home != nullptr && (home[0] != '/' || !Utf8Text::isValid (home, std::strlen (home))))
        return {};
#endif

    auto folder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
    const auto path = folder.getFullPathName();

    if (path.isEmpty() || !juce::File::isAbsolutePath (path) || path.startsWithChar ('~'))
        return {};

    return folder;
}
