#pragma once

#include <juce_core/juce_core.h>

// The user's application-data folder, or no folder (juce::File()) when it cannot be trusted: an
// empty HOME would put it at "/.config", a relative one under whatever folder the host runs in,
// and one that is not valid UTF-8 cannot be named.
namespace UserDataFolder
{
juce::File find();
}
