#pragma once

#include <juce_graphics/juce_graphics.h>

// The editor's fixed colours. Two names may share a value (panelGrey, meterOff): they stand for
// different things and may part one day.
namespace UiPalette
{
inline const juce::Colour backgroundDark{0xff1c1c1c};
inline const juce::Colour controlFill{0xff2d2d2d};
inline const juce::Colour toggleFill{0xff383838};
inline const juce::Colour panelGrey{0xff4c4c4c};
inline const juce::Colour meterOff{0xff4c4c4c};
inline const juce::Colour textMuted{0xff6d6e71};
inline const juce::Colour rowHover{0xff8e8e8e};
inline const juce::Colour textCream{0xfff2f0e9};
// Text of a toggle that is neither on nor selected: dimmer than textCream, yet readable on
// toggleFill (a contrast of about 4:1).
inline const juce::Colour toggleTextIdle{0xff9c9a96};
inline const juce::Colour accentPink{0xffea7993};
inline const juce::Colour accentMagenta{0xffd368ac};
inline const juce::Colour alertRed{0xffb84444};
inline const juce::Colour ledNormal{0xffffffff};
inline const juce::Colour ledWarn{0xffd864ac};
inline const juce::Colour ledClip{0xffc01c2c};
} // namespace UiPalette
