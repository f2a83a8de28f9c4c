#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The factory settings the battery sweeps: the preset files the plug-in installs into the user's
// preset folder, each turned into a state chunk of the bare parameter-tree form, which restores
// it through the plug-in's ordinary state path.
namespace Validation
{
struct FactorySetting
{
    juce::String name;
    juce::MemoryBlock chunk;
};

inline juce::File factoryPresetFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Halvex/Quarn/Presets/Factory");
}

inline std::vector<FactorySetting> installedFactorySettings()
{
    std::vector<FactorySetting> settings;
    auto files = factoryPresetFolder().findChildFiles (juce::File::findFiles, false, "*.tam;*.TAM");
    files.sort();

    for (const auto& file : files)
    {
        if (const auto xml = juce::XmlDocument::parse (file))
        {
            FactorySetting s{"Factory/" + file.getFileNameWithoutExtension(), {}};
            juce::AudioProcessor::copyXmlToBinary (*xml, s.chunk);
            settings.push_back (std::move (s));
        }
    }

    return settings;
}
} // namespace Validation
