#pragma once

#include "FileNameCheck.h"
#include "XmlGenerator.h"
#include "plugin/QuarnAudioProcessor.h"
#include "state/ParameterTreeReader.h"
#include "state/PresetStore.h"
#include "state/SafeXml.h"
#include "state/Utf8Text.h"

#include <cstdint>
#include <limits>

// What each reader promises about any input, checked the same way by the fuzz targets and by the
// state tests replaying regressions/. Each returns the promise an input broke, or nullptr.
namespace FuzzChecks
{
inline juce::MemoryBlock saved (QuarnAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

// The host's state chunk as a host hands it over: whatever it restores, the processor saves
// again, that chunk restores to the same bytes, and a refused chunk changes nothing.
inline const char* hostChunk (QuarnAudioProcessor& processor, const std::uint8_t* data, size_t size)
{
    const auto before = saved (processor);
    const auto refused = SafeXml::parseBinary (data, size) == nullptr;
    processor.setStateInformation (data, (int)juce::jmin (size, (size_t)std::numeric_limits<int>::max()));

    const auto after = saved (processor);
    if (after.isEmpty())
        return "the processor always saves a chunk";
    if (refused && after != before)
        return "a refused chunk changes nothing";

    processor.setStateInformation (after.getData(), (int)after.getSize());
    if (saved (processor) != after)
        return "a saved chunk restores to the same bytes";

    return nullptr;
}

// The strict XML check with the framework's parser and the parameter tree reader behind it.
inline const char* strictXml (QuarnAudioProcessor& processor, const std::uint8_t* data, size_t size)
{
    if (!Utf8Text::isValid (data, size))
    {
        juce::MemoryOutputStream chunk;
        chunk.writeInt (0x21324356);
        chunk.writeInt ((int)juce::jmin (size, (size_t)std::numeric_limits<int>::max()));
        chunk.write (data, size);
        return SafeXml::parseBinary (chunk.getData(), chunk.getDataSize()) == nullptr
                   ? nullptr
                   : "text that is not UTF-8 is refused";
    }

    const auto text = juce::String::fromUTF8 (reinterpret_cast<const char*> (data), (int)size);
    std::vector<StrictXml::CountedElement> counted;
    if (!StrictXml::isAcceptable (text, SafeXml::maxNestingDepth, SafeXml::maxAttributes, counted))
        return nullptr;

    const auto xml = juce::parseXML (text);
    if (xml == nullptr)
        return "an accepted document parses";
    if (XmlGenerator::elementsOf (*xml) != counted)
        return "the parser sees exactly the elements counted";

    auto& parameters = processor.getParameterState();
    const auto tree = ParameterTreeReader::read (*xml, parameters);
    for (const auto& child : tree)
        if (parameters.getParameter (child.getProperty ("id").toString()) == nullptr)
            return "only known parameters are kept";

    return nullptr;
}

// A preset file loaded through the store, as the editor loads one: a refused file changes nothing.
inline const char* presetFile (QuarnAudioProcessor& processor, const std::uint8_t* data, size_t size)
{
    auto& store = *processor.getPresetStore();
    const auto file = store.getUserFolder().getChildFile ("Fuzzed.tam");
    if (!file.replaceWithData (data, size))
        return nullptr;

    const auto before = saved (processor);
    const auto loaded = store.loadPresetFile (file.getFullPathName());
    file.deleteFile();

    return loaded || saved (processor) == before ? nullptr : "a refused preset file changes nothing";
}

// File and folder names of any bytes in the preset folders, listed and resolved (FileNameCheck.h).
inline const char* fileNames (QuarnAudioProcessor& processor, const std::uint8_t* data, size_t size)
{
    return FileNameCheck::check (processor, data, size);
}
} // namespace FuzzChecks
