// The single-key shortcuts, the slot clipboard between two plug-in instances and the flashes over
// the slot buttons, driven through the editor's own entry points.
#include "EditorTestSupport.h"

#include "parameters/ParameterIds.h"
#include "state/StateClipboard.h"
#include "ui/look/UiPalette.h"

namespace
{
using EditorTest::EditorFixture;
using EditorTest::GestureCounter;
using EditorTest::pump;
using Editor = QuarnAudioProcessorEditor;

// Each test starts from an open editor that has settled, so nothing that opening itself starts is
// counted as a change made by a key.
struct EditorShortcuts : EditorFixture
{
    void SetUp() override
    {
        EditorFixture::SetUp();
        open();
        settle();
    }

    // The key goes straight to the editor's keyPressed, not through a window peer. The 10 ms pump
    // lets anything the command posts run before the caller looks. The result says whether the
    // editor claimed the key.
    bool press (const juce::KeyPress& key)
    {
        const auto used = editor->keyPressed (key);
        pump (10);
        return used;
    }

    // The key code is always the upper-case letter, while the typed character stays as given. So
    // letter ('m', ctrl) gives code 'M', the ctrl modifier and the character 'm', and 'i' and 'I'
    // differ only in their character and modifiers.
    static juce::KeyPress letter (juce::juce_wchar c, juce::ModifierKeys mods = {})
    {
        return juce::KeyPress ((int)juce::CharacterFunctions::toUpperCase (c), mods, c);
    }

    // What each shortcut changes, read in one go.
    struct Observed
    {
        // One flag for each toggle a shortcut can flip. The display text catches preset steps,
        // which flip none of the flags.
        bool optionsOpen, extraShown, stateA, bypass, grit;
        juce::String display;

        // Every field is compared, so an equal result proves that a run of keys changed nothing at
        // all.
        bool operator== (const Observed& o) const
        {
            return optionsOpen == o.optionsOpen && extraShown == o.extraShown && stateA == o.stateA &&
                   bypass == o.bypass && grit == o.grit && display == o.display;
        }
    };

    // Panel visibility and the display text come from the editor. The slot and the parameters,
    // read with 0.5 as the on threshold, come from the processor. This way both the screen side
    // and the model side of a command are checked.
    Observed observe()
    {
        return {editor->optionsPanel.isVisible(),    editor->extraPanel.isVisible(),
                processor->getSlots().isStateA(),    valueOf (ParameterIds::bypassOn) > 0.5f,
                valueOf (ParameterIds::grit) > 0.5f, editor->presetDisplay.getButtonText()};
    }
};

// Every key, with shortcuts on and off: whether the editor takes it and what it changes.
TEST_F (EditorShortcuts, eachKeyRunsItsCommandOnlyWhileShortcutsAreOn)
{
    // The one observed field that a row's key is expected to alter. None means the key must be
    // refused and must leave everything as it was, the display included.
    enum Change
    {
        none,
        options,
        extra,
        slot,
        bypass,
        grit,
        preset
    };
    struct Row
    {
        const char* name;
        juce::KeyPress key;
        Change change;
    };
    // Shift is used to show that upper-case letters and shifted arrows reach the same commands as
    // plain keys.
    const juce::ModifierKeys shift (juce::ModifierKeys::shiftModifier);
    // Each letter appears in both cases or with a modifier. Plain arrows, space, return, X and H
    // are keys the editor must never claim.
    const Row rows[]{
        {"I", letter ('i'), options},
        {"shift I", letter ('I', shift), options},
        {"A", letter ('a'), slot},
        {"B", letter ('B'), bypass},
        {"M", letter ('m'), grit},
        {"ctrl M", letter ('m', juce::ModifierKeys::ctrlModifier), grit},
        {"G", letter ('g'), extra},
        {"shift G", letter ('G', shift), extra},
        {"shift right", juce::KeyPress (juce::KeyPress::rightKey, shift, 0), preset},
        {"shift alt left",
         juce::KeyPress (juce::KeyPress::leftKey, shift.withFlags (juce::ModifierKeys::altModifier), 0), preset},
        {"right", juce::KeyPress (juce::KeyPress::rightKey), none},
        {"left", juce::KeyPress (juce::KeyPress::leftKey), none},
        {"space", juce::KeyPress (juce::KeyPress::spaceKey, {}, ' '), none},
        {"return", juce::KeyPress (juce::KeyPress::returnKey), none},
        {"X", letter ('x'), none},
        {"H", letter ('h'), none},
    };

    // The state carries over from row to row and from the first pass to the second. Expectations
    // are therefore about whether a field changed, not about its value.
    for (const auto shortcutsOn : {true, false})
    {
        processor->setShortcutsEnabled (shortcutsOn);
        for (const auto& row : rows)
        {
            SCOPED_TRACE (juce::String (row.name) + (shortcutsOn ? " with shortcuts on" : " with shortcuts off"));
            const auto before = observe();
            // With shortcuts off, only the extra-panel key still works. For example, row "G"
            // expects extra and row "I" expects none.
            const auto expected = shortcutsOn || row.change == extra ? row.change : none;

            // The editor must report a key as used exactly when the row expects something to
            // change.
            EXPECT_EQ (press (row.key), expected != none);
            settle();
            const auto after = observe();

            EXPECT_EQ (after.optionsOpen != before.optionsOpen, expected == options);
            EXPECT_EQ (after.extraShown != before.extraShown, expected == extra);
            EXPECT_EQ (after.stateA != before.stateA, expected == slot);
            EXPECT_EQ (after.bypass != before.bypass, expected == bypass);
            EXPECT_EQ (after.grit != before.grit, expected == grit);
            // The display is pinned only for preset rows, which must change it, and none rows,
            // which must not. Rows that flip a toggle leave it unchecked.
            if (expected == preset)
            {
                EXPECT_NE (after.display, before.display);
            }
            else if (expected == none)
            {
                EXPECT_EQ (after.display, before.display);
            }
        }
    }
}

TEST_F (EditorShortcuts, noKeyRunsWhileADialogIsOpen)
{
    // Slot B holds a known path, so a C press that got past the dialog would show up as an
    // overwrite.
    processor->getSlots().setSlotPresetPath (1, "User/Kept");
    editor->showConfirmDialog ("Delete Preset", "Delete?", "Delete", "Cancel", {});
    // Exactly one dialog must be open for the test to mean anything.
    ASSERT_EQ (editor->dialogs.getOpenDialogCount(), 1);
    const auto before = observe();

    // Both cases of every shortcut letter are tried, plus c and p, which the shortcut table above
    // does not cover.
    for (auto c : juce::String ("iabcpmgIABCPMG"))
        EXPECT_FALSE (press (letter (c))) << juce::String::charToString (c);
    EXPECT_FALSE (press (juce::KeyPress (juce::KeyPress::rightKey, juce::ModifierKeys::shiftModifier, 0)));
    settle();

    EXPECT_TRUE (observe() == before);
    EXPECT_EQ (processor->getSlots().getSlotPresetPath (1), "User/Kept") << "C copied nothing";
    // The dialog is closed here so it does not outlive the test.
    editor->dialogs.closeAll();
}

// Each B press must open and close its own gesture, so a host sees three separate edits rather
// than one long one.
TEST_F (EditorShortcuts, bypassRecordsOneGesturePerPress)
{
    GestureCounter gestures (parameter (ParameterIds::bypassOn));
    for (int i = 1; i <= 3; ++i)
    {
        ASSERT_TRUE (press (letter ('b')));
        EXPECT_EQ (gestures.begins, i);
        EXPECT_EQ (gestures.ends, i);
        // The value alternates from off: press 1 turns it on, press 2 off, press 3 on.
        EXPECT_EQ (valueOf (ParameterIds::bypassOn) > 0.5f, i % 2 == 1);
    }
    // Exactly one value change per press, with no extra writes inside a gesture.
    EXPECT_EQ (gestures.changes, 3);
}

TEST_F (EditorShortcuts, gritFlipsAsOneGestureAndFlashesOverItsButton)
{
    GestureCounter gestures (parameter (ParameterIds::grit));
    ASSERT_TRUE (press (letter ('M')));
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);
    // Entry 4 of characterFlash is the flash shown for the grit button. It must sit exactly over
    // that button.
    EXPECT_EQ (editor->characterFlash[4].getBounds(), editor->gritButton.getBounds());
    EXPECT_TRUE (editor->characterFlash[4].isVisible());
}

TEST_F (EditorShortcuts, copyingWithCFlashesTheOtherSlotRedTwice)
{
    // Slot A gets a changed setting and a preset from the list, so the copy carries something that
    // can be told apart from a fresh slot.
    set (ParameterIds::clara, 1.0f);
    processor->getSlots().setSlotPresetPath (0, editor->presetList.at (1).path);
    settle();

    // C copies the active slot A into slot B: B's path becomes A's path.
    ASSERT_TRUE (press (letter ('c')));
    EXPECT_EQ (processor->getSlots().getSlotPresetPath (1), editor->presetList.at (1).path);
    // A successful copy flashes alertRed over the button of the slot that was written.
    EXPECT_EQ (editor->clickFlash.getFillColour(), UiPalette::alertRed);
    EXPECT_EQ (editor->clickFlash.getBounds(), editor->slotBButton.getBounds());

    // A then switches to B. Clara still at 1 shows that B received A's live values, not only its
    // name.
    ASSERT_TRUE (press (letter ('a')));
    settle();
    EXPECT_FALSE (processor->getSlots().isStateA());
    EXPECT_FLOAT_EQ (valueOf (ParameterIds::clara), 1.0f) << "B holds the copy";
}

// A live tree of another type cannot be copied: the C key must not pretend it was.
TEST_F (EditorShortcuts, aFailedCopyWithCGivesItsOwnCueAndLeavesTheDisplay)
{
    auto& tree = processor->getParameterState();
    processor->getSlots().setSlotPresetPath (1, "User/Kept");
    const auto display = editor->presetDisplay.getButtonText();

    // The copy has the same properties and children, only another type, so the copy must fail
    // because of the type alone.
    const auto original = tree.copyState();
    juce::ValueTree foreign ("NotQuarn");
    foreign.copyPropertiesAndChildrenFrom (original, nullptr);
    tree.replaceState (foreign);

    // C is still claimed as used although the copy fails.
    ASSERT_TRUE (press (letter ('c')));
    // The original tree is restored at once, before any assertion can stop the test.
    tree.replaceState (original);

    EXPECT_EQ (processor->getSlots().getSlotPresetPath (1), "User/Kept") << "nothing was copied";
    EXPECT_EQ (editor->presetDisplay.getButtonText(), display);
    EXPECT_NE (editor->clickFlash.getFillColour(), UiPalette::alertRed) << "not the success's flash";
    // The failure cue is a textMuted flash, placed over slot B's button like the success flash.
    EXPECT_EQ (editor->clickFlash.getFillColour(), UiPalette::textMuted);
    EXPECT_EQ (editor->clickFlash.getBounds(), editor->slotBButton.getBounds()) << "over the slot not written";
}

TEST_F (EditorShortcuts, theOptionsKeyOpensThePanelAsAClickWould)
{
    ASSERT_TRUE (press (letter ('i')));
    EXPECT_TRUE (editor->optionsButton.getToggleState());
    EXPECT_EQ (editor->optionsButton.getButtonText(), "-");
    EXPECT_TRUE (editor->optionsPanel.isVisible());
    EXPECT_EQ (editor->clickFlash.getBounds(), editor->optionsButton.getBounds()) << "the click flash";

    // The second press uses upper-case I, which closes the panel again.
    ASSERT_TRUE (press (letter ('I')));
    EXPECT_EQ (editor->optionsButton.getButtonText(), "+");
    EXPECT_FALSE (editor->optionsPanel.isVisible());
}

TEST_F (EditorShortcuts, unknownCommandsDoNothing)
{
    const auto before = observe();
    // Ids +4 to +8, 0 and +13 relative to cmdToggleOptionsPanel must all be ignored without a
    // visible change.
    for (int id = Editor::cmdToggleOptionsPanel + 4; id <= Editor::cmdToggleOptionsPanel + 8; ++id)
        editor->handleCommandMessage (id);
    editor->handleCommandMessage (0);
    editor->handleCommandMessage (Editor::cmdToggleOptionsPanel + 13);
    settle();
    EXPECT_TRUE (observe() == before);
}

TEST_F (EditorShortcuts, returnNeverClicksAnExtraPanelButton)
{
    // These extra-panel buttons keep taking the keyboard focus, but keyPressed must refuse Return
    // and leave the caption unchanged.
    for (auto* button : {&editor->clipOneButton, &editor->clipTwoButton, &editor->filterTypeButton})
    {
        SCOPED_TRACE (button->getButtonText());
        EXPECT_TRUE (button->getWantsKeyboardFocus()) << "they still take the focus";
        const auto caption = button->getButtonText();
        EXPECT_FALSE (button->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
        pump (10);
        EXPECT_EQ (button->getButtonText(), caption);
    }
}

// Slot numbers -1 and 2 are neither A nor B. In both slot states the flash must then land, red and
// visible, on the inactive slot's button.
TEST_F (EditorShortcuts, flashSlotButtonWithoutASlotFlashesTheInactiveOne)
{
    for (const auto stateA : {true, false})
    {
        if (stateA)
            processor->getSlots().switchToSlotA();
        else
            processor->getSlots().switchToSlotB();
        auto& inactive = stateA ? editor->slotBButton : editor->slotAButton;

        for (const auto slot : {-1, 2})
        {
            SCOPED_TRACE (juce::String (stateA ? "A active, slot " : "B active, slot ") + juce::String (slot));
            editor->flashSlotButton (slot);
            // The flash is reparented to the editor itself, wherever it was before.
            EXPECT_EQ (editor->clickFlash.getParentComponent(), editor.get());
            EXPECT_EQ (editor->clickFlash.getBounds(), inactive.getBounds());
            EXPECT_EQ (editor->clickFlash.getFillColour(), UiPalette::alertRed);
            EXPECT_TRUE (editor->clickFlash.isVisible());
        }
    }
}

TEST_F (EditorShortcuts, aSlotFlashAfterAClickInTheOptionsPanelStillShowsInTheHeader)
{
    // Clicks need a real window.
    EDITOR_NEEDS_WINDOW();
    click (editor->optionsButton);
    click (editor->modeButton);
    // A click inside the options panel moves the click flash into that panel.
    ASSERT_EQ (editor->clickFlash.getParentComponent(), &editor->optionsPanel);

    editor->flashSlotButton (0);
    EXPECT_EQ (editor->clickFlash.getParentComponent(), editor.get());
    EXPECT_EQ (editor->clickFlash.getBounds(), editor->slotAButton.getBounds());
    // A slot flash must move the flash back to the editor and above slot A's button in child
    // order, so it draws on top of the button.
    EXPECT_GT (editor->getIndexOfChildComponent (&editor->clickFlash),
               editor->getIndexOfChildComponent (&editor->slotAButton));
}

// Two plug-in instances in one process share the clipboard: the second one's editor pastes what
// the first one's copied, with its name and its dirty mark.
TEST_F (EditorShortcuts, theClipboardCarriesASlotFromOneInstanceToAnother)
{
    const auto name = editor->presetList.at (1).path;
    set (ParameterIds::warm, 1.0f);
    set (ParameterIds::releaseMs, 0.8f);
    auto& slots = processor->getSlots();
    // A baseline of zeros, one entry per tracked parameter, stored with the preset name in slot A.
    std::vector<float> baseline (trackedParameterIds.size(), 0.0f);
    slots.setSlotInfo (0, name, true, true, baseline);
    // Slot A must carry a non-zero dirty mask, so the test can see whether the mark survives the
    // clipboard.
    ASSERT_NE (slots.getDirtyMask (0), 0);
    ASSERT_TRUE (editor->copySlotToClipboard (0));

    // A second processor and editor in the same process. Nothing connects the two instances except
    // the clipboard.
    auto otherProcessor = std::make_unique<QuarnAudioProcessor>();
    std::unique_ptr<QuarnAudioProcessorEditor> otherEditor (
        static_cast<QuarnAudioProcessorEditor*> (otherProcessor->createEditorIfNeeded()));
    ASSERT_NE (otherEditor, nullptr);
    auto& otherSlots = otherProcessor->getSlots();
    // Slot A of the other instance must hold a different path, or the paste could not be seen.
    ASSERT_NE (otherSlots.getSlotPresetPath (0), name);

    // Into the inactive slot: stored only.
    ASSERT_TRUE (otherEditor->pasteClipboardIntoSlot (1));
    EXPECT_EQ (otherSlots.getSlotPresetPath (1), name);
    EXPECT_EQ (otherSlots.getDirtyMask (1), 1);
    EXPECT_TRUE (otherSlots.slotHasBaseline (1));
    EXPECT_FLOAT_EQ (TestSupport::parameterValue (*otherProcessor, ParameterIds::warm), 0.0f);

    // Into the active one: the live settings change and the display names the preset, marked.
    ASSERT_TRUE (otherEditor->pasteClipboardIntoSlot (0));
    EXPECT_EQ (otherSlots.getSlotPresetPath (0), name);
    EXPECT_EQ (otherSlots.getDirtyMask (0), 1);
    EXPECT_FLOAT_EQ (TestSupport::parameterValue (*otherProcessor, ParameterIds::warm), 1.0f);
    EXPECT_FLOAT_EQ (TestSupport::parameterValue (*otherProcessor, ParameterIds::releaseMs),
                     valueOf (ParameterIds::releaseMs));
    juce::String folder, shown;
    // The display shows the name without its folder, padded with spaces, with " * " marking the
    // dirty state.
    QuarnAudioProcessorEditor::splitPresetPath (name, folder, shown);
    EXPECT_EQ (otherEditor->presetDisplay.getButtonText(), " " + shown + " * ");

    // The processor is told first that its editor goes, then the editor is deleted. The pump lets
    // queued messages run.
    otherProcessor->editorBeingDeleted (otherEditor.get());
    otherEditor.reset();
    pump (5);
}

TEST_F (EditorShortcuts, aSlotThatCannotBeCopiedLeavesTheClipboardAsItWas)
{
    processor->getSlots().setSlotPresetPath (0, "User/First");
    ASSERT_TRUE (editor->copySlotToClipboard (0));
    auto& tree = processor->getParameterState();
    const auto original = tree.copyState();
    juce::ValueTree foreign ("NotQuarn");
    foreign.copyPropertiesAndChildrenFrom (original, nullptr);
    tree.replaceState (foreign);
    // The copy is attempted while the foreign tree is live. The tree is restored before the result
    // is checked.
    const auto copied = editor->copySlotToClipboard (0);
    tree.replaceState (original);
    EXPECT_FALSE (copied) << "a foreign tree is never copied";

    processor->getSlots().setSlotPresetPath (1, "User/Kept");
    // The paste into slot B must still deliver the first copy, "User/First".
    EXPECT_TRUE (editor->pasteClipboardIntoSlot (1)) << "the earlier copy is still there";
    EXPECT_EQ (processor->getSlots().getSlotPresetPath (1), "User/First");
}
} // namespace
