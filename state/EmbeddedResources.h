#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// Looks up the resources built into the plug-in's library file (presets, images, fonts) by the
// generated resource table, and picks out the factory presets with the file names they are
// installed under.
namespace EmbeddedResources
{
struct FactoryPreset
{
    juce::String fileName;
    const char* data = nullptr;
    int size = 0;
};

// Every resource whose name ends in "_tam" (any letter case) and that holds data, in table order.
std::vector<FactoryPreset> factoryPresets();

// The file a preset resource is installed as: the file-name part of its source file name when
// that ends in ".tam", otherwise one built from the resource name ("Warm_Hug_tam" -> "Warm Hug.tam").
juce::String factoryPresetFileName (const juce::String& resourceName, const juce::String& originalFilename);
} // namespace EmbeddedResources
