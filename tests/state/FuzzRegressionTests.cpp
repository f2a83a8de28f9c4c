#include "FuzzChecks.h"

#include <gtest/gtest.h>

// Every input a fuzz target ever crashed on, and the known hostile inputs of each reader, kept in
// tests/fuzz/regressions/<reader>/: each must still keep its reader's promises. The sanitizer
// build runs this too.
TEST (FuzzRegressions, everyKeptInputHoldsItsReadersPromises)
{
    using Check = const char* (*)(QuarnAudioProcessor&, const std::uint8_t*, size_t);
    const std::pair<const char*, Check> readers[]{
        {"host_chunk", FuzzChecks::hostChunk},
        {"strict_xml", FuzzChecks::strictXml},
        {"preset_file", FuzzChecks::presetFile},
        {"file_names", FuzzChecks::fileNames},
    };

    for (const auto& [reader, check] : readers)
    {
        const auto folder = juce::File (QUARN_FUZZ_REGRESSIONS).getChildFile (reader);
        const auto inputs = folder.findChildFiles (juce::File::findFiles, false);
        EXPECT_FALSE (inputs.isEmpty()) << folder.getFullPathName();

        QuarnAudioProcessor processor;
        for (const auto& input : inputs)
        {
            juce::MemoryBlock bytes;
            ASSERT_TRUE (input.loadFileAsData (bytes));
            const auto* broken = check (processor, static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
            EXPECT_EQ (broken, nullptr) << reader << "/" << input.getFileName() << ": " << broken;
        }
    }
}
