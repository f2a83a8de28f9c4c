/*
 * Walks the generated resource table, keeps each resource whose name ends in "_tam" and holds
 * data, and names each by its source file or, failing that, by its resource name.
 */
#include "state/EmbeddedResources.h"

#include "BinaryData.h"

std::vector<EmbeddedResources::FactoryPreset> EmbeddedResources::factoryPresets()
{
    std::vector<FactoryPreset> presets;

    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        const auto name = juce::String (juce::CharPointer_UTF8 (BinaryData::namedResourceList[i]));

        if (!name.endsWithIgnoreCase ("_tam"))
            continue;

        int size = 0;
        const auto* data = BinaryData::getNamedResource (BinaryData::namedResourceList[i], size);

        if (data == nullptr || size <= 0)
            continue;

        // The generated name list and the source-name list are indexed alike, so i pairs each
        // resource with its source file name.
        const auto original = juce::String (juce::CharPointer_UTF8 (BinaryData::originalFilenames[i]));
        presets.push_back ({factoryPresetFileName (name, original), data, size});
    }

    return presets;
}

juce::String EmbeddedResources::factoryPresetFileName (const juce::String& resourceName,
                                                       const juce::String& originalFilename)
{
    // Both separator kinds are searched; with neither present lastSeparator is -1 and filePart is
    // the whole name.
    const auto lastSeparator =
        juce::jmax (originalFilename.lastIndexOfChar ('/'), originalFilename.lastIndexOfChar ('\\'));
    const auto filePart = originalFilename.substring (lastSeparator + 1);

    if (filePart.endsWithIgnoreCase (".tam"))
        return filePart;

    // For example "Dark_Room_tam" with no ".tam" source name gives the stem "Dark_Room" and then
    // "Dark Room.tam".
    const auto stem = resourceName.substring (0, resourceName.lastIndexOfIgnoreCase ("_tam"));
    return stem.replaceCharacter ('_', ' ').trim() + ".tam";
}
