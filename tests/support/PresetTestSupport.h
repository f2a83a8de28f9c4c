#pragma once

#include "parameters/ParameterLayout.h"
#include "TemporaryHome.h"
#include "state/FactoryPresetInstaller.h"
#include "state/PresetStore.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

// A parameter tree like the plug-in's, owned by a bare processor, so preset tests do not depend
// on what the plug-in's own constructor does with the store.
struct ParameterOwner : juce::AudioProcessor
{
    ParameterOwner()
        : tree (*this, nullptr, "QuarnParams", createParameterLayout())
    {
    }

    const juce::String getName() const override { return "ParameterOwner"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    float value (const juce::String& id) const { return tree.getRawParameterValue (id)->load(); }

    void set (const juce::String& id, float realValue)
    {
        auto* parameter = tree.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (realValue));
    }

    juce::AudioProcessorValueTreeState tree;
};

// A temporary HOME that lets the next store of the process install the factory presets again;
// afterwards the process's own HOME is as it was, installed or not.
struct FreshHome : TemporaryHome
{
    FreshHome() { FactoryPresetInstaller::installedThisProcess() = false; }
    ~FreshHome()
    {
        FactoryPresetInstaller::installedThisProcess() = wasInstalled;
        FactoryPresetInstaller::troubleThisProcess() = trouble;
    }

    const bool wasInstalled = FactoryPresetInstaller::installedThisProcess().load();
    const PresetSaveCause trouble = FactoryPresetInstaller::troubleThisProcess().load();
};

// A fresh HOME, a parameter tree and a store on it.
struct PresetStoreTest : ::testing::Test
{
    FreshHome home;
    ParameterOwner owner;
    PresetStore store{owner.tree, "Quarn"};

    juce::File presetsFolder() const { return home.folder.getChildFile (".config/Halvex/Quarn/Presets"); }

    static juce::File writeFile (const juce::File& file, const juce::String& text)
    {
        file.getParentDirectory().createDirectory();
        file.replaceWithText (text, false, false, nullptr);
        return file;
    }

    static juce::MemoryBlock bytesOf (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        return bytes;
    }
};
