#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Pictures of the editor's art and looks for a person to check: a contact sheet of every image,
// panel, knob, thumb and button state, and the window mocked up with its controls in place.
namespace ContactSheet
{
enum class WindowState
{
    standard,
    gritOn,
    bypassed
};

// The 800 by 480 window at the given scale, the controls drawn at their layout places.
juce::Image mockWindow (WindowState state, float scale);

juce::Image sheet();
} // namespace ContactSheet
