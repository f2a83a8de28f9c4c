#include "state/UserDataFolder.h"

#include <cstdlib>

juce::File UserDataFolder::find()
{
#if !JUCE_WINDOWS
    // JUCE expands "~" through HOME, and a HOME of "~" itself would make it recurse.
    if (const auto* home = std::getenv ("HOME"); home != nullptr && home[0] != '/')
        return {};
#endif

    auto folder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
    const auto path = folder.getFullPathName();

    if (path.isEmpty() || !juce::File::isAbsolutePath (path) || path.startsWithChar ('~'))
        return {};

    return folder;
}
