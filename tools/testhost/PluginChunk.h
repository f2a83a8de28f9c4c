#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>

// What travels inside a hosted plug-in's state: JUCE's VST3 hosting wraps the component's chunk
// (the plug-in's own bytes plus the wrapper's private data) in XML, and the plug-in's own chunk
// is its binary XML, either the bare parameter tree or the tree of both comparison slots.
namespace TestHost
{
// The plug-in's own chunk, without the wrapper's private data; empty when there is none.
juce::MemoryBlock pluginChunkInHostState (const juce::MemoryBlock& hostState);

// The plug-in's own chunk in a component state as the component wrote it.
juce::MemoryBlock pluginChunkInComponentState (const juce::MemoryBlock& componentState);

// A host state whose component chunk is the given plug-in chunk, without private data.
juce::MemoryBlock hostStateForPluginChunk (const juce::MemoryBlock& pluginChunk);

// The live parameter values a plug-in chunk holds, by id, as stored (denormalised). Reads the
// bare "QuarnParams" tree and, in the "QuarnState" form, the active slot and the bypass.
std::map<juce::String, float> parameterValuesInChunk (const juce::MemoryBlock& pluginChunk);
} // namespace TestHost
