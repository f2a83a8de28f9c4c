#pragma once

#include <juce_graphics/juce_graphics.h>

// Where the editor's controls sit, in the window's logical pixels (800 by 480): the artwork draws
// around these and must line up with them to the pixel.
namespace ArtLayout
{
constexpr int width = 800, height = 480, scale = 2;

constexpr int headerHeight = 64;
const juce::Rectangle<float> wordmarkBox{32.0f, 0.0f, 128.0f, 64.0f};
const juce::Rectangle<float> headerButtons{172.0f, 15.0f, 580.0f, 34.0f};

// Fader thumbs' centres run from y 116 (top) to 412 (bottom) on these columns.
constexpr float faderColumns[]{80.0f, 160.0f, 240.0f};
constexpr float faderTop = 116.0f, faderBottom = 412.0f;
const juce::Rectangle<float> faderAreas[]{
    {41.0f, 96.0f, 72.0f, 336.0f}, {137.0f, 96.0f, 40.0f, 336.0f}, {201.0f, 96.0f, 72.0f, 336.0f}};
const juce::Rectangle<float> captionStrip{32.0f, 412.0f, 256.0f, 32.0f};

const juce::Rectangle<float> releaseKnob{312.0f, 128.0f, 96.0f, 96.0f};
// JUCE's default rotary arc, which the release knob keeps.
constexpr float rotaryStart = juce::MathConstants<float>::pi * 1.2f;
constexpr float rotaryEnd = juce::MathConstants<float>::pi * 2.8f;

const juce::Rectangle<float> characterButtons{424.0f, 128.0f, 144.0f, 128.0f};

const juce::Rectangle<float> meters[]{{616.0f, 128.0f, 48.0f, 272.0f}, {696.0f, 128.0f, 48.0f, 272.0f}};
} // namespace ArtLayout
