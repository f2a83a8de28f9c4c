#pragma once

#include <juce_graphics/juce_graphics.h>

// One soft shadow under a panel: the panel grown by `spread` on every side, shifted down by
// `offsetY` and blurred by `blur` pixels; the colour's alpha sets its strength.
struct PanelShadow
{
    juce::Colour colour = juce::Colours::transparentBlack;
    int blur = 52;
    float spread = 8.0f;
    float offsetY = 16.0f;
};

// Everything drawPanel needs to paint one kind of floating panel. Styles are plain values made
// on every paint; callers copy one and set the corner radius they draw with.
struct PanelStyle
{
    PanelShadow shadow1{juce::Colours::transparentBlack, 52, 8.0f, 16.0f};
    PanelShadow shadow2{juce::Colours::transparentBlack, 28, 2.0f, 3.0f};
    juce::Colour bodyTop = juce::Colours::transparentBlack;
    juce::Colour bodyBottom = juce::Colours::transparentBlack;
    juce::Colour outline = juce::Colours::transparentBlack;
    juce::Colour highlight = juce::Colours::transparentBlack;
    juce::Colour shade = juce::Colours::transparentBlack;
    float cornerRadius = 18.0f;
    float outlineThickness = 1.0f;
};

// The dark glass of the option, extra and information panels and the dialogs.
PanelStyle makeStandardPanelStyle();

// A panel in the given colour, as the preset browser's.
PanelStyle makeTintedPanelStyle (juce::Colour base);
