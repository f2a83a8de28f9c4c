// The bundle's editor in a host written against the VST3 interfaces alone (quarn-rawhost, on an X
// server of its own), once with a run loop that keeps calling the plug-in's descriptor handlers and
// once with one that calls each only once, as some hosts' loops do; then closed by hosts that
// unregister in other ways and close the editor and the plug-in in either order, or closed beside
// a second instance's editor that must go on working.

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <map>

namespace
{
using Facts = std::map<juce::String, juce::String>;

// What one run reported, "key value" per line; the runs are shared by the cases of a host.
const Facts& rawHostRun (const juce::String& runLoop, const juce::StringArray& closing = {})
{
    static std::map<juce::String, Facts> runs;
    auto name = runLoop;
    for (const auto& arg : closing)
        if (!arg.startsWith ("--"))
            name << "-" << arg;
    if (const auto known = runs.find (name); known != runs.end())
        return known->second;

    const auto picture = juce::File (QUARN_SCREENSHOT_DIR).getChildFile ("rawhost-" + name + ".ppm");
    picture.getParentDirectory().createDirectory();
    const juce::File bundle =
        juce::File (QUARN_VST3_BINARY).getParentDirectory().getParentDirectory().getParentDirectory();

    juce::StringArray command{QUARN_RAWHOST_BINARY, bundle.getFullPathName(), "--run-loop", runLoop,
                              "--picture",          picture.getFullPathName()};
    command.addArray (closing);

    Facts facts;
    juce::ChildProcess process;
    if (process.start (command, juce::ChildProcess::wantStdOut))
    {
        for (const auto& line : juce::StringArray::fromLines (process.readAllProcessOutput()))
            facts[line.upToFirstOccurrenceOf (" ", false, false)] = line.fromFirstOccurrenceOf (" ", false, false);
        process.waitForProcessToFinish (120000);
        facts["exit-code"] = juce::String (process.getExitCode());
    }
    return runs[name] = facts;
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

// Only where the host's loop stops calling the descriptor handlers does the plug-in keep a fast
// timer in it (10 ms, for the editor to draw); elsewhere a fast timer would only cost the host
// time while the editor is open, so a timer there is no faster than a host's own tick of 30 ms.
TEST_P (EditorInHostRunLoop, keepsAFastTimerInTheLoopOnlyWhereTheDescriptorsAreNotServed)
{
    const auto& run = facts();
    ASSERT_EQ (run.count ("timer-interval-ms"), 1u) << "the host did not get as far as the editor";
    const auto intervalMs = run.at ("timer-interval-ms").getIntValue();
    if (run.at ("run-loop") == "once")
    {
        EXPECT_EQ (run.at ("timers-registered"), "1");
        EXPECT_GE (intervalMs, 1);
        EXPECT_LE (intervalMs, 10);
    }
    else
        EXPECT_TRUE (intervalMs == 0 || intervalMs >= 30) << intervalMs << " ms";
}

namespace
{
struct Closing
{
    const char* runLoop;
    const char* unregister; // "all" entries of a handler per call, or "one"
    const char* close;      // "editor-first", or "plugin-first" with the editor still open
};

void PrintTo (const Closing& c, std::ostream* out)
{
    *out << c.runLoop << " loop, unregister " << c.unregister << ", " << c.close;
}

class HostClosing : public ::testing::TestWithParam<Closing>
{
protected:
    const Facts& facts()
    {
        const auto& p = GetParam();
        return rawHostRun (p.runLoop, {"--unregister", p.unregister, "--close", p.close});
    }
};
} // namespace

// However the host unregisters, nothing of the plug-in's stays in its loop once the editor and
// the plug-in are closed; and whenever the host lets go of what it held (the plug-in while its
// editor is open, the handlers a turn after they were unregistered, or at the loop's end), it is
// still there to let go of: under AddressSanitizer a use of a freed object ends the host with an
// error.
TEST_P (HostClosing, leavesNothingRegisteredAndOutlivesWhatTheHostHolds)
{
    const auto& run = facts();
    ASSERT_EQ (run.count ("click-edit"), 1u) << "the host did not get as far as the editor";
    EXPECT_EQ (run.at ("unregister"), GetParam().unregister);
    EXPECT_EQ (run.at ("click-edit"), "Warm=1");
    EXPECT_EQ (run.count ("registrations-after-close") ? run.at ("registrations-after-close") : "none", "0");
    EXPECT_EQ (run.count ("closed"), 1u);
    EXPECT_EQ (run.at ("exit-code"), "0");
}

INSTANTIATE_TEST_SUITE_P (Closings, HostClosing,
                          ::testing::Values (Closing{"persistent", "all", "editor-first"},
                                             Closing{"once", "one", "editor-first"},
                                             Closing{"persistent", "one", "plugin-first"},
                                             Closing{"once", "all", "plugin-first"}),
                          [] (const auto& test)
                          {
                              return std::string (test.param.runLoop) + "_" + test.param.unregister + "_" +
                                     juce::String (test.param.close).replace ("-", "_").toStdString();
                          });

namespace
{
struct BesideAClosedEditor
{
    const char* host;      // "loop-ticks" on after the first editor closes, or its "tick-stops"
    bool hostKeepsCalling; // the host's timer and descriptor callbacks go on
};

void PrintTo (const BesideAClosedEditor& c, std::ostream* out)
{
    *out << c.host;
}

class EditorBesideAClosedOne : public ::testing::TestWithParam<BesideAClosedEditor>
{
protected:
    const Facts& facts() { return rawHostRun ("persistent", {"--other-editor", GetParam().host}); }
};
} // namespace

// Two instances' editors on one run loop, each frame handing out a run-loop object of its own, as
// some hosts' frames do; the first closes. The second goes on drawing and answering clicks: where
// the host's loop goes on ticking, its timer and descriptor callbacks keep coming; where the host
// stops its tick when any editor closes (one tick for all editors), the plug-in's editor must not
// stop with it.
TEST_P (EditorBesideAClosedOne, goesOnDrawingAndAnsweringClicks)
{
    const auto& run = facts();
    ASSERT_EQ (run.count ("other-click"), 1u) << "the host did not get as far as the second editor";
    EXPECT_NE (run.at ("other-drawn-after-ms"), "-1");
    EXPECT_EQ (run.at ("other-click"), "Warm=1");
    EXPECT_NE (run.at ("other-redrawn-after-ms"), "-1") << "the click was not shown within two seconds";
    if (GetParam().hostKeepsCalling)
    {
        EXPECT_GT (run.at ("after-close-timer-calls").getIntValue(), 0);
        EXPECT_GT (run.at ("after-close-descriptor-calls").getIntValue(), 0);
    }
    EXPECT_EQ (run.count ("registrations-after-close") ? run.at ("registrations-after-close") : "none", "0");
    EXPECT_EQ (run.at ("exit-code"), "0");
}

INSTANTIATE_TEST_SUITE_P (Hosts, EditorBesideAClosedOne,
                          ::testing::Values (BesideAClosedEditor{"loop-ticks", true},
                                             BesideAClosedEditor{"tick-stops", false}),
                          [] (const auto& test)
                          { return juce::String (test.param.host).replace ("-", "_").toStdString(); });
