#pragma once

#include "ui/look/PanelStyle.h"

// Paints a floating panel over the area: its two blurred shadows (inside the panel's own shape,
// so they darken it from below), the body gradient, a highlight band from the top, a shade band
// toward the bottom and a thin outline, all with the style's rounded corners.
void drawPanel (juce::Graphics& g, juce::Rectangle<float> area, const PanelStyle& style);

// Draws a cached blurred shape as a mask filled with the graphics context's current fill; a
// transparent colour draws nothing and caches nothing.
void drawCachedShadow (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius, juce::Colour colour,
                       int blur, float spread, float offsetY);
