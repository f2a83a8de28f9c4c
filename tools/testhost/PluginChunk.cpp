/*
 * Moves a plug-in's own state bytes in and out of the state that JUCE's VST3 hosting produces, and
 * reads parameter values out of those bytes. A host state is binary XML whose "IComponent" child
 * holds the component chunk as base64. `withoutPrivateData` strips the trailer the wrapper
 * appends. `hostStateForPluginChunk` builds the reverse wrapping. `parameterValuesInChunk` parses
 * the plug-in's own XML in either of its two forms.
 */
#include "PluginChunk.h"

namespace TestHost
{
namespace
{
    constexpr const char* privateDataTag = "JUCEPrivateData";

    // JUCE's wrapper appends: int64 0, the private data, its int64 size, then the tag.
    juce::MemoryBlock withoutPrivateData (const juce::MemoryBlock& component)
    {
        const auto tagSize = std::strlen (privateDataTag);
        auto size = component.getSize();
        const auto* bytes = static_cast<const char*> (component.getData());

        // The input comes back unchanged if it is too short to hold the tag and two 64-bit fields,
        // or if it does not end in the tag.
        if (size < tagSize + 2 * sizeof (juce::int64) ||
            std::memcmp (bytes + size - tagSize, privateDataTag, tagSize) != 0)
            return component;

        juce::uint64 privateSize = 0;
        std::memcpy (&privateSize, bytes + size - tagSize - sizeof (juce::uint64), sizeof (privateSize));
        // The size is stored little-endian and is swapped only on big-endian machines.
        privateSize = juce::ByteOrder::swapIfBigEndian (privateSize);

        // The tag is 15 bytes. With 100 bytes of private data the trailer is 15 + 16 + 100 = 131,
        // and the chunk is the first size - 131 bytes.
        const auto trailer = tagSize + 2 * sizeof (juce::uint64) + privateSize;
        // A stored size larger than the whole block means the trailer cannot be trusted as a
        // trailer, so the input is returned unchanged.
        if (trailer > size)
            return component;

        return juce::MemoryBlock (bytes, size - trailer);
    }

    void readParams (const juce::XmlElement& tree, std::map<juce::String, float>& values)
    {
        // An id that appears twice keeps the value of its last "PARAM" entry.
        for (auto* param : tree.getChildWithTagNameIterator ("PARAM"))
            values[param->getStringAttribute ("id")] = (float)param->getDoubleAttribute ("value");
    }
} // namespace

juce::MemoryBlock pluginChunkInHostState (const juce::MemoryBlock& hostState)
{
    // Empty results come back when the state is not binary XML or has no "IComponent" child.
    const auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int)hostState.getSize());
    if (xml == nullptr)
        return {};

    const auto* component = xml->getChildByName ("IComponent");
    if (component == nullptr)
        return {};

    juce::MemoryBlock chunk;
    chunk.fromBase64Encoding (component->getAllSubText());
    return withoutPrivateData (chunk);
}

juce::MemoryBlock pluginChunkInComponentState (const juce::MemoryBlock& componentState)
{
    return withoutPrivateData (componentState);
}

juce::MemoryBlock hostStateForPluginChunk (const juce::MemoryBlock& pluginChunk)
{
    juce::XmlElement state ("VST3PluginState");
    // No private-data trailer is appended, so the wrapper receives only the plug-in's bytes.
    state.createNewChildElement ("IComponent")->addTextElement (pluginChunk.toBase64Encoding());

    juce::MemoryBlock result;
    juce::AudioProcessor::copyXmlToBinary (state, result);
    return result;
}

std::map<juce::String, float> parameterValuesInChunk (const juce::MemoryBlock& pluginChunk)
{
    std::map<juce::String, float> values;
    const auto xml = juce::AudioProcessor::getXmlFromBinary (pluginChunk.getData(), (int)pluginChunk.getSize());
    if (xml == nullptr)
        return values;

    // Any root tag other than these two yields an empty map.
    if (xml->hasTagName ("QuarnParams"))
    {
        readParams (*xml, values);
        return values;
    }

    if (xml->hasTagName ("QuarnState"))
    {
        // "isStateA" defaults to true when absent, so the "STATE_A" slot is read. The slot holds
        // base64 of another binary XML tree.
        const auto* slot = xml->getChildByName (xml->getBoolAttribute ("isStateA", true) ? "STATE_A" : "STATE_B");
        juce::MemoryBlock block;
        if (slot != nullptr && block.fromBase64Encoding (slot->getAllSubText()))
            if (const auto tree = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int)block.getSize()))
                readParams (*tree, values);

        // A missing "globalBypassOn" attribute reads as 0, so bypass is reported as off.
        values["bypassOn"] = xml->getIntAttribute ("globalBypassOn") != 0 ? 1.0f : 0.0f;
    }

    return values;
}
} // namespace TestHost
