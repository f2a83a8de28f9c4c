/*
 * Builds the two panel looks as plain values: a near-black translucent glass, and a tint made by
 * brightening and darkening one base colour. Both leave cornerRadius and outlineThickness at their
 * defaults.
 */
#include "ui/look/PanelStyle.h"

PanelStyle makeStandardPanelStyle()
{
    PanelStyle style;
    // Braced values follow PanelShadow's field order: colour, blur, spread, offsetY.
    style.shadow1 = {juce::Colours::black.withAlpha ((juce::uint8)0x7a), 52, 8.0f, 16.0f};
    style.shadow2 = {juce::Colours::black.withAlpha ((juce::uint8)0x3b), 32, 4.0f, 5.0f};
    style.bodyTop = juce::Colour::fromFloatRGBA (0.06f, 0.06f, 0.07f, 0.87f);
    style.bodyBottom = juce::Colour::fromFloatRGBA (0.01f, 0.01f, 0.02f, 0.82f);
    style.outline = juce::Colour::fromFloatRGBA (1.0f, 1.0f, 1.0f, 0.2f);
    style.highlight = juce::Colour::fromFloatRGBA (1.0f, 1.0f, 1.0f, 0.1f);
    style.shade = juce::Colours::black.withAlpha ((juce::uint8)0x3d);
    return style;
}

PanelStyle makeTintedPanelStyle (juce::Colour base)
{
    PanelStyle style;
    style.shadow1 = {juce::Colours::black.withAlpha ((juce::uint8)0x4c), 36, 5.0f, 10.0f};
    style.shadow2 = {base.brighter (0.24f).withAlpha ((juce::uint8)0x24), 24, 2.0f, 2.0f};
    // The top is brighter and more opaque than the bottom, so the body darkens and thins downward.
    style.bodyTop = base.brighter (0.16f).withAlpha ((juce::uint8)0xe6);
    style.bodyBottom = base.darker (0.24f).withAlpha ((juce::uint8)0xd6);
    style.outline = juce::Colours::white.withAlpha ((juce::uint8)0x2e);
    style.highlight = juce::Colours::white.withAlpha ((juce::uint8)0x08);
    style.shade = juce::Colours::black.withAlpha ((juce::uint8)0x2e);
    return style;
}
