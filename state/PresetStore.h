#pragma once

#include "state/PresetSaveResult.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

// The plug-in's preset library on disk: the folder tree under the user's application-data
// folder, the factory presets written there once per process, listing, name resolution and
// loading of ".tam" files, and checking and safely writing user presets. Preset names are paths
// relative to the presets folder without the extension ("Factory/Default", "User/My Bass").
// Everything but the constructor runs on the message thread.
class PresetStore
{
public:
    PresetStore (juce::AudioProcessorValueTreeState& owner, const juce::String& pluginName);

    // Every preset name under the presets folder, in code-point order; each resolves back to the
    // file it was listed from. Folders that exist but could not be read ("" for the presets
    // folder itself, "User" ...) go to unreadableFolders when given, and those too large or deep
    // to be listed whole to cutFolders, and those holding files or folders left out because their
    // names are not valid UTF-8 to invalidNameFolders. The Factory and User trees are each bounded
    // on their own, so neither a huge User folder nor anything beside them hides the factory
    // presets. Stale temporary files of killed saves in Factory and User are removed on the way.
    juce::StringArray listPresets (juce::StringArray* unreadableFolders = nullptr,
                                   juce::StringArray* cutFolders = nullptr,
                                   juce::StringArray* invalidNameFolders = nullptr) const;

    // The absolute path of the file a preset name stands for, or an empty string when the name is
    // not acceptable (a hidden file's among them). Not checked for existence, except that a bare
    // name prefers the User folder.
    juce::String resolvePresetPath (const juce::String& presetName) const;

    // Loads a preset file into the parameters; false (and nothing changed) for a missing, foreign,
    // oversized or malformed file, or anything but a regular file (never waited on).
    bool loadPresetFile (const juce::String& absolutePath);
    // Whether the file was gone when the last load opened it: what was checked before may not
    // hold by then, so only the open tells a vanished preset from a damaged one.
    bool lastLoadFoundNoFile() const noexcept { return lastLoadFoundNothing.load(); }

    static bool validatePresetName (const juce::String& rawName, juce::String& cleanedName, juce::String& errorText);
    static bool isReservedDeviceName (const juce::String& text);

    // Saves the live parameters as "User/<cleaned name>"; savedPresetName gets that name on success.
    PresetSaveResult saveUserPreset (const juce::String& rawName, juce::String& savedPresetName);
    PresetSaveResult writePresetFile (const juce::String& absolutePath);
    PresetSaveResult prepareTargetFolder (const juce::String& absolutePath) const;

    static bool hasParamChild (const juce::ValueTree& tree, const juce::String& parameterId);
    void ensureParamChild (juce::ValueTree& tree, const juce::String& parameterId) const;

    const juce::File& getRootFolder() const noexcept { return root; }
    const juce::File& getFactoryFolder() const noexcept { return factoryFolder; }
    const juce::File& getUserFolder() const noexcept { return userFolder; }

    static constexpr int maxPresetNameLength = 36;

private:
    void installFactoryPresets();

    juce::AudioProcessorValueTreeState& owner;
    juce::File root, factoryFolder, userFolder;
    std::atomic<bool> lastLoadFoundNothing{false};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetStore)
};
