// The bundle's editor in a host written against the VST3 interfaces alone (quarn-rawhost, on an X
// server of its own), once with a run loop that keeps calling the plug-in's descriptor handlers and
// once with one that calls each only once, as some hosts' loops do.

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <map>

namespace
{
using Facts = std::map<juce::String, juce::String>;

// What one run reported, "key value" per line; the runs are shared by the cases of a loop.
const Facts& rawHostRun (const juce::String& runLoop)
{
    static std::map<juce::String, Facts> runs;
    if (const auto known = runs.find (runLoop); known != runs.end())
        return known->second;

    const auto picture = juce::File (QUARN_SCREENSHOT_DIR).getChildFile ("rawhost-" + runLoop + ".ppm");
    picture.getParentDirectory().createDirectory();
    const juce::File bundle =
        juce::File (QUARN_VST3_BINARY).getParentDirectory().getParentDirectory().getParentDirectory();

    Facts facts;
    juce::ChildProcess process;
    if (process.start (juce::StringArray{QUARN_RAWHOST_BINARY, bundle.getFullPathName(), "--run-loop", runLoop,
                                         "--picture", picture.getFullPathName()},
                       juce::ChildProcess::wantStdOut))
    {
        for (const auto& line : juce::StringArray::fromLines (process.readAllProcessOutput()))
            facts[line.upToFirstOccurrenceOf (" ", false, false)] = line.fromFirstOccurrenceOf (" ", false, false);
        process.waitForProcessToFinish (120000);
        facts["exit-code"] = juce::String (process.getExitCode());
    }
    return runs[runLoop] = facts;
}

class EditorInHostRunLoop : public ::testing::TestWithParam<const char*>
{
protected:
    const Facts& facts() { return rawHostRun (GetParam()); }
};
} // namespace

TEST_P (EditorInHostRunLoop, drawsAndAClickOnASwitchChangesItsParameter)
{
    const auto& run = facts();
    ASSERT_EQ (run.count ("click-edit"), 1u) << "the host did not get as far as the editor";
    EXPECT_EQ (run.at ("run-loop"), GetParam());

    // Drawn: nothing of the host's window colour left, and a picture of many colours.
    EXPECT_NE (run.at ("drawn-after-ms"), "-1");
    EXPECT_EQ (run.at ("host-colour-percent"), "0");
    EXPECT_GE (run.at ("distinct-colours").getIntValue(), 64);

    EXPECT_EQ (run.at ("click-edit"), "Warm=1");
    EXPECT_EQ (run.at ("exit-code"), "0");
}

// The last block said "playing", 0.1 s before the change, and none follows: the host's change
// through the controller must still reach the processor within a second (a project saved then
// holds it) and the editor (a click then acts on the value the host set, not on the one before).
TEST_P (EditorInHostRunLoop, aHostChangeWithNoBlockAfterAPlayingOneReachesTheProcessorAndTheEditor)
{
    const auto& run = facts();
    ASSERT_EQ (run.count ("click-after-host-change"), 1u) << "the host did not get as far as the editor";
    EXPECT_EQ (run.at ("block-playing"), "processed");
    EXPECT_EQ (run.at ("click-edit"), "Warm=1");
    EXPECT_NE (run.at ("host-change-saved-after-ms"), "-1") << "not in a saved state within a second";
    EXPECT_EQ (run.at ("reopened-after-host-change"), "Warm=0");
    EXPECT_EQ (run.at ("click-after-host-change"), "Warm=1");
}

INSTANTIATE_TEST_SUITE_P (RunLoops, EditorInHostRunLoop, ::testing::Values ("persistent", "once"));
