/*
 * Points HOME at values that cannot name a folder and checks that PresetStore then has no root,
 * lists and resolves nothing, and reports a folder error on save. It also checks that nothing
 * appears in the working folder or at /.config, and that the processor still runs. HomeSetTo makes
 * an empty scratch folder the working directory for the test and restores both settings when it
 * goes out of scope.
 */
#include "PresetTestSupport.h"

#include "plugin/QuarnAudioProcessor.h"

#include <cstdlib>

// A HOME that is empty, relative or not UTF-8 gives no preset folder: nothing is created at "/.config" or
// under the folder the host runs in, the plug-in still plays, and saving says the folder failed.
namespace
{
// Members are initialised before the constructor body, so the scratch folder exists before HOME
// changes.
struct HomeSetTo
{
    explicit HomeSetTo (const char* value)
    {
        setenv ("HOME", value, 1);
        workingFolder.setAsCurrentWorkingDirectory();
    }

    ~HomeSetTo()
    {
        previousWorkingFolder.setAsCurrentWorkingDirectory();
        // HOME goes back to the fresh home's folder before realHome itself is destroyed.
        setenv ("HOME", realHome.folder.getFullPathName().toRawUTF8(), 1);
    }

    FreshHome realHome;
    juce::File previousWorkingFolder = juce::File::getCurrentWorkingDirectory();
    juce::File workingFolder = realHome.folder.getChildFile ("cwd");
    bool madeWorkingFolder = workingFolder.createDirectory().wasOk();
};

// Empty, several relative forms, and absolute paths containing bytes that are not valid UTF-8.
const char* const unusableHomes[]{"", "relative/home", "~", ".", "./x", "/tmp/\xC0 home", "/tmp/caf\xE9"};
} // namespace

TEST (UnusableHome, givesNoPresetFolderAndCreatesNothing)
{
    // /.config is only checked when it was absent at the start, so an existing one does not fail
    // the test.
    const auto rootConfigExisted = juce::File ("/.config").exists();

    for (const auto* value : unusableHomes)
    {
        HomeSetTo home (value);
        ParameterOwner owner;
        PresetStore store (owner.tree, "Quarn");

        EXPECT_EQ (store.getRootFolder(), juce::File()) << "'" << value << "'";
        EXPECT_TRUE (store.listPresets().isEmpty()) << value;
        EXPECT_TRUE (store.resolvePresetPath ("Factory/Default").isEmpty()) << value;
        EXPECT_TRUE (store.resolvePresetPath ("Mine").isEmpty()) << value;
        // An empty working folder shows nothing was created relative to where the host runs.
        EXPECT_EQ (home.workingFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 0) << value;

        juce::String saved;
        EXPECT_EQ (store.saveUserPreset ("Mine", saved).status(), PresetSaveStatus::presetFolderError) << value;
        EXPECT_TRUE (saved.isEmpty());

        if (!rootConfigExisted)
        {
            EXPECT_FALSE (juce::File ("/.config").exists()) << value;
        }
    }
}

TEST (UnusableHome, thePluginStillLoadsAndPlays)
{
    HomeSetTo home ("");
    QuarnAudioProcessor processor;
    ASSERT_NE (processor.getPresetStore(), nullptr);

    processor.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> audio (2, 512);
    juce::MidiBuffer midi;
    float loudest = 0.0f;

    for (int block = 0; block < 20; ++block)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 512; ++i)
                audio.setSample (c, i, 0.5f * std::sin (0.05f * (float)(block * 512 + i)));

        processor.processBlock (audio, midi);
        // Tracks the peak output magnitude over twenty blocks of a 0.5-amplitude sine.
        loudest = std::max (loudest, audio.getMagnitude (0, 512));
    }

    EXPECT_GT (loudest, 0.1f);
    EXPECT_TRUE (std::isfinite (loudest));
    EXPECT_EQ (home.workingFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 0);
}
