/*
 * Pins each named palette colour to its ARGB value, so a changed shade fails here with its
 * expected value printed in hex.
 */
#include "ui/look/UiPalette.h"

#include <gtest/gtest.h>

TEST (UiPalette, holdsEveryNamedColour)
{
    const std::pair<const juce::Colour*, juce::uint32> table[]{
        {&UiPalette::backgroundDark, 0xff1c1c1c}, {&UiPalette::controlFill, 0xff2d2d2d},
        {&UiPalette::toggleFill, 0xff383838},     {&UiPalette::panelGrey, 0xff4c4c4c},
        {&UiPalette::meterOff, 0xff4c4c4c},       {&UiPalette::textMuted, 0xff6d6e71},
        {&UiPalette::rowHover, 0xff8e8e8e},       {&UiPalette::textCream, 0xfff2f0e9},
        {&UiPalette::accentPink, 0xffea7993},     {&UiPalette::accentMagenta, 0xffd368ac},
        {&UiPalette::alertRed, 0xffb84444},       {&UiPalette::ledNormal, 0xffffffff},
        {&UiPalette::ledWarn, 0xffd864ac},        {&UiPalette::ledClip, 0xffc01c2c},
    };

    for (const auto& [colour, argb] : table)
        EXPECT_EQ (colour->getARGB(), argb) << std::hex << argb;

    // panelGrey and meterOff hold the same value but must be two separate objects.
    EXPECT_NE (&UiPalette::panelGrey, &UiPalette::meterOff);
}
