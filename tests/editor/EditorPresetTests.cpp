// The editor's preset operations on a real preset folder in a temporary HOME: stepping with "<"
// and ">", the fallbacks, the display's name and dirty mark, and presets that fail to load.
#include "EditorTestSupport.h"

#include "parameters/ParameterIds.h"

namespace
{
using EditorTest::GestureCounter;

// Fixture helpers that work on the active slot and the editor's own buttons, so each step goes
// through the same click handler the user's "<" and ">" reach.
struct EditorPresets : EditorTest::EditorOnPresets
{

    // A preset file holding these values (real units); every other parameter keeps its value.
    void writePreset (const juce::String& path, std::initializer_list<std::pair<const char*, float>> values)
    {
        EditorTest::writePresetFile (store(), path, values);
        // The editor keeps its own list of presets, so a newly written file only joins the menu
        // order once the list is refreshed.
        editor->refreshPresetList();
    }

    juce::String activePath()
    {
        return processor->getSlots().getSlotPresetPath (processor->getSlots().getActiveSlot());
    }
    // The text is padded with a space on each side, and a dirty slot adds " *" after the name, as
    // in " Bass * ".
    juce::String shown() { return editor->presetDisplay.getButtonText(); }
    void step (int direction)
    {
        // Any direction that is not negative, zero included, clicks ">".
        editor->buttonClicked (direction < 0 ? &editor->prevPresetButton : &editor->nextPresetButton);
    }
};
} // namespace

TEST_F (EditorPresets, stepsThroughFactoryThenUserThenLoosePresetsAndWrapsAround)
{
    // "Preset 10" is written before "Preset 2", so the order checked below must come from the
    // numbers in the names and not from the order the files were written or from plain text order.
    writePreset ("User/Preset 10", {{ParameterIds::inGainDb, 1.0f}});
    writePreset ("User/Preset 2", {{ParameterIds::inGainDb, 2.0f}});
    writePreset ("Loose", {{ParameterIds::inGainDb, 3.0f}});

    const auto order = editor->getPresetPathsInMenuOrder();
    // 15 factory presets at indices 0 to 14, then the two user presets at 15 and 16, then the
    // loose one at 17.
    ASSERT_EQ (order.size(), 18u);
    EXPECT_EQ (order[0], "Factory/Default");
    EXPECT_EQ (order[15], "User/Preset 2");
    EXPECT_EQ (order[16], "User/Preset 10");
    EXPECT_EQ (order[17], "Loose");

    // The slot starts on Factory/Default at index 0, so stepping back wraps to index 17.
    step (-1);
    EXPECT_EQ (activePath(), "Loose") << "\"<\" from the first goes to the last";
    EXPECT_EQ (valueOf (ParameterIds::inGainDb), 3.0f);
    EXPECT_EQ (shown(), " Loose ");

    // From Loose at 17, stepping back lands on 16, and the display shows only the last part of the
    // path.
    step (-1);
    EXPECT_EQ (activePath(), "User/Preset 10");
    EXPECT_EQ (shown(), " Preset 10 ");

    // From 16, the first ">" reaches 17 and the second wraps around to 0.
    step (1);
    step (1);
    EXPECT_EQ (activePath(), "Factory/Default") << "\">\" on the last wraps to the first";
    step (1);
    EXPECT_EQ (activePath(), order[1]);
}

TEST_F (EditorPresets, aPathOutsideTheListStepsFromItsStartAndCaseIsIgnored)
{
    const auto order = editor->getPresetPathsInMenuOrder();
    // An unlisted path counts as index 0, so ">" gives order[1] and "<" wraps to the last entry.
    processor->getSlots().setSlotPresetPath (0, "User/Gone");
    step (1);
    EXPECT_EQ (activePath(), order[1]);

    processor->getSlots().setSlotPresetPath (0, "User/Gone");
    step (-1);
    EXPECT_EQ (activePath(), order.back());

    // An upper-cased copy of order[3] still matches entry 3, so the step lands on order[4].
    processor->getSlots().setSlotPresetPath (0, order[3].toUpperCase());
    step (1);
    EXPECT_EQ (activePath(), order[4]);

    processor->getSlots().setSlotPresetPath (0, "");
    step (1);
    EXPECT_EQ (activePath(), order[1]) << "an empty path steps as Factory/Default";
}

TEST_F (EditorPresets, withASinglePresetBothDirectionsApplyItAgain)
{
    writePreset ("User/Only", {{ParameterIds::outGainDb, -4.0f}});
    store().getFactoryFolder().deleteRecursively();
    // With the factory folder deleted, User/Only is the only entry left, so stepping either way
    // wraps back onto it.
    editor->refreshPresetList();
    ASSERT_EQ (editor->presetList.size(), 1u);

    for (int direction : {1, -1})
    {
        // Resetting the gain before each step shows that the preset's file is read again, not just
        // kept as the recorded path.
        set (ParameterIds::outGainDb, 0.0f);
        step (direction);
        EXPECT_EQ (activePath(), "User/Only");
        EXPECT_EQ (valueOf (ParameterIds::outGainDb), -4.0f);
    }
}

TEST_F (EditorPresets, aMissingPresetFallsBackToTheFirstThatExists)
{
    const auto bareDefault = presets().getChildFile ("Default.tam");

    struct Case
    {
        const char* removed;
        bool writeBareDefault;
        const char* recorded;
    };
    // The cases run in order on the same folder, so a change made in one case carries into the
    // next. Case 2 removes Factory/Default and adds a loose Default. Case 3 keeps Factory/Default
    // removed and deletes the loose Default, which leaves Factory/808 Texture as the expected
    // fallback.
    const Case cases[]{
        {nullptr, false, "Factory/Default"},
        {"Factory/Default.tam", true, "Default"},
        {"Factory/Default.tam", false, "Factory/808 Texture"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.recorded);
        if (c.removed != nullptr)
            presets().getChildFile (c.removed).deleteFile();
        if (c.writeBareDefault)
            writePreset ("Default", {{ParameterIds::inGainDb, 6.0f}});
        else
            bareDefault.deleteFile();
        editor->refreshPresetList();

        editor->applyPreset ("User/Missing");
        EXPECT_EQ (activePath(), c.recorded);
        // The name the editor reports as its fallback must match the path recorded for the missing
        // preset.
        EXPECT_EQ (editor->findFallbackPresetName(), c.recorded);
    }
}

TEST_F (EditorPresets, withNoPresetAtAllTheFallbackNameIsRecordedAndNothingLoads)
{
    // With no preset folder at all, no fallback file can be loaded.
    presets().deleteRecursively();
    set (ParameterIds::inGainDb, 5.0f);
    settle();

    editor->applyPreset ("User/Missing");
    EXPECT_EQ (activePath(), "Factory/Default");
    EXPECT_EQ (valueOf (ParameterIds::inGainDb), 5.0f);
    // A zero mask means no parameter counts as changed, even though the gain was set to 5 dB
    // before the apply.
    EXPECT_EQ (processor->getSlots().getDirtyMask (0), 0) << "the current sound is the new baseline";
}

TEST_F (EditorPresets, theDisplayShowsTheNameWithItsDirtyMarkUntilAppliedAgain)
{
    writePreset ("User/Bass", {{ParameterIds::inGainDb, -2.0f}});
    editor->applyPreset ("User/Bass");
    EXPECT_EQ (shown(), " Bass ");
    EXPECT_TRUE (editor->presetFlash.isVisible()) << "the display flashes";
    // The flash overlay sits exactly over the display.
    EXPECT_EQ (editor->presetFlash.getBounds(), editor->presetDisplay.getBounds());

    settle();
    // Changing a parameter after the apply sets the dirty mark, and applying the same preset again
    // clears it.
    set (ParameterIds::inGainDb, 3.0f);
    settle();
    EXPECT_EQ (shown(), " Bass * ");

    editor->applyPreset ("User/Bass");
    EXPECT_EQ (shown(), " Bass ");

    // A nested preset shows its last part; a stored path matching nothing listed and no file, Default.
    writePreset ("User/Sub/Deep", {});
    editor->applyPreset ("User/Sub/Deep");
    EXPECT_EQ (shown(), " Deep ");
    processor->getSlots().setSlotPresetPath (0, "User/Nowhere");
    editor->updatePresetDisplay();
    // The recorded path is kept as it is, but the display falls back to the name Default.
    EXPECT_EQ (shown(), " Default ");
}

TEST_F (EditorPresets, aPresetThatFailsToLoadChangesNothingInTheSlot)
{
    writePreset ("User/Good", {{ParameterIds::inGainDb, -3.0f}});
    editor->applyPreset ("User/Good");
    settle();
    set (ParameterIds::outGainDb, 2.0f);
    settle();
    ASSERT_EQ (shown(), " Good * ");

    // The XML is cut off in the middle of a tag, so the file is listed but cannot be parsed.
    presets().getChildFile ("User/Broken.tam").replaceWithText ("<QuarnParams><PARAM id=");
    editor->refreshPresetList();
    // The slot's dirty mask and baseline are saved before the failed load so they can be compared
    // after it.
    const auto dirty = processor->getSlots().getDirtyMask (0);
    const auto baseline = processor->getSlots().getSlotBaseline (0);

    editor->applyPreset ("User/Broken");
    settle();
    EXPECT_EQ (activePath(), "User/Good");
    EXPECT_EQ (processor->getSlots().getDirtyMask (0), dirty);
    EXPECT_EQ (processor->getSlots().getSlotBaseline (0), baseline);
    EXPECT_EQ (valueOf (ParameterIds::inGainDb), -3.0f);
    EXPECT_EQ (valueOf (ParameterIds::outGainDb), 2.0f);
    EXPECT_EQ (shown(), " Good * ");
}

TEST_F (EditorPresets, thePresetNeverChangesTheBypassAndDefaultSwitchesTheStagesOff)
{
    // The file sets bypass on, but the apply leaves it at 0, while warm is taken from the file.
    writePreset ("User/Bypassed", {{ParameterIds::bypassOn, 1.0f}, {ParameterIds::warm, 1.0f}});
    editor->applyPreset ("User/Bypassed");
    EXPECT_EQ (valueOf (ParameterIds::bypassOn), 0.0f);
    EXPECT_EQ (valueOf (ParameterIds::warm), 1.0f) << "any other preset sets the stages as its file does";

    // Factory/Default edited on disk to switch everything on still loads with the stages off.
    writePreset ("Factory/Default", {{ParameterIds::warm, 1.0f},
                                     {ParameterIds::trafo, 1.0f},
                                     {ParameterIds::tube, 1.0f},
                                     {ParameterIds::clara, 1.0f},
                                     {ParameterIds::grit, 1.0f},
                                     {ParameterIds::fx, 1.0f},
                                     {ParameterIds::clampLinkMode, 1.0f}});
    // The counter checks that switching warm off is sent to the host as a single gesture.
    GestureCounter warmGestures (parameter (ParameterIds::warm));
    // Bypass is switched on before the apply so the test can show that even Factory/Default leaves
    // it unchanged.
    set (ParameterIds::bypassOn, 1.0f);
    editor->applyPreset ("Factory/Default");
    for (const auto* id : {ParameterIds::warm, ParameterIds::trafo, ParameterIds::tube, ParameterIds::clara,
                           ParameterIds::grit, ParameterIds::fx, ParameterIds::clampLinkMode})
        EXPECT_EQ (valueOf (id), 0.0f) << id;
    EXPECT_EQ (warmGestures.begins, 1);
    EXPECT_EQ (valueOf (ParameterIds::bypassOn), 1.0f);
    // With the link-mode stage forced to 0, the link button shows "STEREO".
    EXPECT_EQ (editor->linkModeButton.getButtonText(), "STEREO");
}

TEST_F (EditorPresets, applyingAPresetRefreshesTheOptionCaptions)
{
    writePreset (
        "User/Options",
        {{ParameterIds::mode, 1.0f}, {ParameterIds::safeLimiterMode, 2.0f}, {ParameterIds::clampLinkMode, 1.0f}});
    editor->applyPreset ("User/Options");
    // As this test expects, mode 1 shows "VINTAGE", limiter mode 2 shows "AGGRO" and link mode 1
    // shows "DUAL MONO".
    EXPECT_EQ (editor->modeButton.getButtonText(), "VINTAGE");
    EXPECT_EQ (editor->safeLimiterButton.getButtonText(), "AGGRO");
    EXPECT_EQ (editor->linkModeButton.getButtonText(), "DUAL MONO");
}
