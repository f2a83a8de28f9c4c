/*
 * Checks the resource table generated into BinaryData and the EmbeddedResources helpers built on
 * it. resourceTable mirrors the generated list row by row; its first fifteen rows are the factory
 * presets, which factoryPresets() must return in the same order and sizes. Further tests confirm
 * that lookups match names exactly and that images and fonts begin with their file-type bytes, and
 * they pin how a preset file name is chosen from a resource's original file name or, failing that,
 * from its resource name.
 */
#include "state/EmbeddedResources.h"

#include "BinaryData.h"

#include <gtest/gtest.h>

namespace
{
// One expected resource: generated symbol name, original file name and byte size, where 0 accepts
// any positive size.
struct TableRow
{
    const char* name;
    const char* fileName;
    int bytes;
};

// The resource table in its order. The images are drawn by tools/artwork during the build, so
// their sizes are whatever it writes (0 here: any size but empty).
const TableRow resourceTable[]{
    {"_808_Texture_tam", "808 Texture.tam", 690},
    {"All_Lights_On_tam", "All Lights On.tam", 697},
    {"Colourful_Master_Bus_tam", "Colourful Master Bus.tam", 690},
    {"Default_tam", "Default.tam", 660},
    {"Drum_Bus_tam", "Drum Bus.tam", 718},
    {"Guitar_Push_tam", "Guitar Push.tam", 679},
    {"Instrument_Bus_Is_Safe_tam", "Instrument Bus Is Safe.tam", 675},
    {"Kick_Drum_Helper_tam", "Kick Drum Helper.tam", 709},
    {"Loop_Goodness_tam", "Loop Goodness.tam", 698},
    {"Lots_Of_Excitement_tam", "Lots Of Excitement.tam", 679},
    {"Mix_Bus_Rounder_tam", "Mix Bus Rounder.tam", 666},
    {"PreMaster_Warmth_tam", "PreMaster Warmth.tam", 673},
    {"Smash_N_Grab_tam", "Smash N Grab.tam", 668},
    {"Vintage_Bass_tam", "Vintage Bass.tam", 677},
    {"Warm_Hug_tam", "Warm Hug.tam", 692},
    {"JostBlack_ttf", "JostBlack.ttf", 61692},
    {"QUARN_BG_png", "QUARN_BG.png", 0},
    {"QUARN_BG_GRIT_png", "QUARN_BG_GRIT.png", 0},
    {"QUARN_KNOB_WHITE_png", "QUARN_KNOB_WHITE.png", 0},
    {"QUARN_SLIDER_PINK_png", "QUARN_SLIDER_PINK.png", 0},
    {"QUARN_SLIDER_WHITE_png", "QUARN_SLIDER_WHITE.png", 0},
    {"MontserratBold_ttf", "MontserratBold.ttf", 335788},
    {"MontserratLight_ttf", "MontserratLight.ttf", 330888},
    {"MontserratMedium_ttf", "MontserratMedium.ttf", 330872},
    {"PHAT_KNOB_WHITE_png", "PHAT_KNOB_WHITE.png", 0},
};
} // namespace

TEST (EmbeddedResources, holdTheTableInOrderWithItsNamesFileNamesAndSizes)
{
    // Both the local table and the generated list must hold 25 entries, so a resource added to one
    // but not the other fails here before the loop can index past either.
    ASSERT_EQ (std::size (resourceTable), 25u);
    ASSERT_EQ (BinaryData::namedResourceListSize, (int)std::size (resourceTable));

    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        const auto& row = resourceTable[i];
        EXPECT_STREQ (BinaryData::namedResourceList[i], row.name);
        EXPECT_STREQ (BinaryData::originalFilenames[i], row.fileName);

        // size starts at -1 so a lookup that never writes it cannot pass the positive-size check.
        int size = -1;
        EXPECT_NE (BinaryData::getNamedResource (row.name, size), nullptr) << row.name;
        if (row.bytes > 0)
            EXPECT_EQ (size, row.bytes) << row.name;
        else
            EXPECT_GT (size, 0) << row.name;
        EXPECT_STREQ (BinaryData::getNamedResourceOriginalFilename (row.name), row.fileName);
    }
}

TEST (EmbeddedResources, lookUpByExactNameOnly)
{
    int size = -1;
    const auto* data = BinaryData::getNamedResource ("Default_tam", size);
    ASSERT_NE (data, nullptr);
    EXPECT_EQ (size, 660);
    // 38 characters is exactly the length of the XML declaration, so the preset must begin with
    // it.
    EXPECT_TRUE (juce::String (data, 38).startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));

    // Lookup is exact: a different letter case, an empty name, a missing suffix or a trailing
    // space each return null and set size to 0.
    for (const char* unknown : {"default_tam", "", "Default", "Default_tam "})
    {
        size = -1;
        EXPECT_EQ (BinaryData::getNamedResource (unknown, size), nullptr) << unknown;
        EXPECT_EQ (size, 0) << unknown;
    }

    EXPECT_STREQ (BinaryData::getNamedResourceOriginalFilename ("_808_Texture_tam"), "808 Texture.tam");
    EXPECT_EQ (BinaryData::getNamedResourceOriginalFilename ("Default"), nullptr);
}

TEST (EmbeddedResources, imagesArePngFiles)
{
    for (const char* name : {"QUARN_BG_png", "QUARN_BG_GRIT_png", "QUARN_KNOB_WHITE_png", "QUARN_SLIDER_PINK_png",
                             "QUARN_SLIDER_WHITE_png", "PHAT_KNOB_WHITE_png"})
    {
        int size = 0;
        const auto* data = BinaryData::getNamedResource (name, size);
        ASSERT_NE (data, nullptr) << name;
        ASSERT_GT (size, 8) << name;
        // Bytes 1 to 3 must spell PNG; the size check above keeps these reads inside the data.
        EXPECT_EQ (juce::String (data + 1, 3), "PNG") << name;
    }
}

TEST (EmbeddedResources, fontsAreTrueTypeFiles)
{
    for (const char* name : {"JostBlack_ttf", "MontserratBold_ttf", "MontserratLight_ttf", "MontserratMedium_ttf"})
    {
        int size = 0;
        const auto* data = reinterpret_cast<const unsigned char*> (BinaryData::getNamedResource (name, size));
        ASSERT_NE (data, nullptr) << name;
        // Every font must begin with the bytes 0, 1, 0, 0; the size check above keeps these reads
        // inside the data.
        ASSERT_GT (size, 4) << name;
        EXPECT_EQ (data[0], 0) << name;
        EXPECT_EQ (data[1], 1) << name;
        EXPECT_EQ (data[2], 0) << name;
        EXPECT_EQ (data[3], 0) << name;
    }
}

TEST (EmbeddedResources, listTheFifteenFactoryPresetsUnderTheirSourceFileNames)
{
    const auto presets = EmbeddedResources::factoryPresets();
    // The first fifteen table rows are the presets, so index i pairs each preset with its row.
    ASSERT_EQ (presets.size(), 15u);

    for (size_t i = 0; i < presets.size(); ++i)
    {
        EXPECT_EQ (presets[i].fileName, resourceTable[i].fileName);
        EXPECT_EQ (presets[i].size, resourceTable[i].bytes);
    }
}

TEST (EmbeddedResources, namePresetFilesFromTheResourceNameWhenTheSourceNameIsNoPreset)
{
    // When the original name ends in a .tam file name, any folder part before either kind of slash
    // is dropped and the extension's letter case is kept; when it is empty, has another extension
    // or ends in a slash, the name comes from the resource name, with underscores turned to spaces
    // and its suffix turned into .tam, as _Big__Room__TAM gives Big  Room.tam.
    const std::tuple<const char*, const char*, const char*> cases[]{
        {"_808_Texture_tam", "808 Texture.tam", "808 Texture.tam"},
        {"Warm_Hug_tam", "presets/Warm Hug.TAM", "Warm Hug.TAM"},
        {"Warm_Hug_tam", "C:\\presets\\Warm Hug.tam", "Warm Hug.tam"},
        {"Warm_Hug_tam", "", "Warm Hug.tam"},
        {"Warm_Hug_tam", "Warm Hug.txt", "Warm Hug.tam"},
        {"Warm_Hug_tam", "Warm Hug.tam/", "Warm Hug.tam"},
        {"_Big__Room__TAM", "", "Big  Room.tam"},
    };

    for (const auto& [resource, original, expected] : cases)
        EXPECT_EQ (EmbeddedResources::factoryPresetFileName (resource, original), expected)
            << resource << " " << original;
}
