// The captions, slot selection and preset display follow the processor whoever changes it: the
// editor's own slot buttons, a paste, a host automating from its own thread, a host restoring a
// project, a host changing the bus layout.
#include "EditorTestSupport.h"

#include "parameters/ParameterIds.h"

#include <thread>

namespace
{
using EditorTest::EditorFixture;

// Opens the editor without a window, so none of these tests needs a display. Changes made through
// set reach the captions only once settle has run.
struct EditorCaptions : EditorFixture
{
    // The base SetUp runs first, because it deals with the display's error handler before any
    // editor exists.
    void SetUp() override
    {
        EditorFixture::SetUp();
        open (false);
    }

    // Compares the three option buttons' texts exactly, so captions must match in case and
    // spacing.
    void expectCaptions (const char* mode, const char* limiter, const char* link)
    {
        EXPECT_EQ (editor->modeButton.getButtonText(), mode);
        EXPECT_EQ (editor->safeLimiterButton.getButtonText(), limiter);
        EXPECT_EQ (editor->linkModeButton.getButtonText(), link);
    }

    // Slot 0 is A and slot 1 is B. Exactly one of the two buttons must be selected, so expectSlot
    // (1) also fails if A is still lit.
    void expectSlot (int slot)
    {
        EXPECT_EQ (editor->slotAButton.isSelected(), slot == 0);
        EXPECT_EQ (editor->slotBButton.isSelected(), slot == 1);
    }

    // Vintage, limiter off, dual mono: every caption differs from the default preset's.
    void setNonDefaultOptions()
    {
        set (ParameterIds::mode, 1.0f);
        set (ParameterIds::safeLimiterMode, 0.0f);
        set (ParameterIds::clampLinkMode, 1.0f);
    }
};
} // namespace

TEST_F (EditorCaptions, aSlotSwitchShowsTheOtherSlotsCaptionsAtOnce)
{
    // The options change on slot A only; slot B keeps the default preset's options.
    setNonDefaultOptions();
    settle();
    expectCaptions ("VINTAGE", "OFF", "DUAL MONO");

    // There is no settle between the click and the checks, so the slot button must rewrite the
    // captions and the selection before it returns.
    editor->buttonClicked (&editor->slotBButton);
    expectCaptions ("MODERN", "SAFE", "STEREO");
    expectSlot (1);

    editor->buttonClicked (&editor->slotAButton);
    expectCaptions ("VINTAGE", "OFF", "DUAL MONO");
    expectSlot (0);
    // Back on A, the options still differ from Default's, so its name carries the " * " mark.
    EXPECT_EQ (editor->presetDisplay.getButtonText(), " Default * ");
}

TEST_F (EditorCaptions, aPasteIntoTheActiveSlotShowsItsCaptionsAndName)
{
    setNonDefaultOptions();
    // This copies slot A's state, with the non-default options already set, before switching away
    // from it.
    juce::MemoryBlock block;
    ASSERT_TRUE (processor->getSlots().getSlotBlock (0, block));
    editor->buttonClicked (&editor->slotBButton);
    expectCaptions ("MODERN", "SAFE", "STEREO");

    // The block pasted into slot 1, the active slot, comes from slot A. The display shows only the
    // text after the last slash, and shows it without a mark.
    ASSERT_TRUE (processor->getSlots().pasteIntoSlot (1, block, "Factory/Warm Hug", false, false, {}));
    settle();
    expectCaptions ("VINTAGE", "OFF", "DUAL MONO");
    EXPECT_EQ (editor->presetDisplay.getButtonText(), " Warm Hug ");
    expectSlot (1);
}

TEST_F (EditorCaptions, automationFromTheHostsThreadReachesTheCaptions)
{
    // The writes come from another thread, which is joined before settle. Only the pumped message
    // loop can then bring them to the captions.
    std::thread host ([this] { setNonDefaultOptions(); });
    host.join();
    settle();
    expectCaptions ("VINTAGE", "OFF", "DUAL MONO");

    std::thread back (
        [this]
        {
            // Mode 0 and limiter 2 give MODERN and AGGRO. Link mode is not written here, so it
            // stays at dual mono.
            set (ParameterIds::mode, 0.0f);
            set (ParameterIds::safeLimiterMode, 2.0f);
        });
    back.join();
    settle();
    expectCaptions ("MODERN", "AGGRO", "DUAL MONO");
}

TEST_F (EditorCaptions, aHostRestoreShowsTheRestoredSlotCaptionsNameAndShortcutSwitch)
{
    // A project saved with slot B active, Vintage, limiter off, dual mono and shortcuts off.
    auto saved = TestSupport::makeProcessor();
    // The second processor is configured and saved before the restore. Its chunk carries slot B as
    // the active slot along with the options and the preset path.
    saved->getSlots().switchToSlotB();
    TestSupport::setParameter (*saved, ParameterIds::mode, 1.0f);
    TestSupport::setParameter (*saved, ParameterIds::safeLimiterMode, 0.0f);
    TestSupport::setParameter (*saved, ParameterIds::clampLinkMode, 1.0f);
    saved->getSlots().setSlotPresetPath (1, "Factory/Drum Bus");
    saved->setShortcutsEnabled (false);
    juce::MemoryBlock chunk;
    saved->getStateInformation (chunk);

    // The editor starts on slot A with shortcuts on, so each later check shows a change caused by
    // the restore.
    expectSlot (0);
    ASSERT_TRUE (editor->shortcutsButton.getToggleState());

    std::thread host ([&] { processor->setStateInformation (chunk.getData(), (int)chunk.getSize()); });
    host.join();
    settle();

    expectSlot (1);
    expectCaptions ("VINTAGE", "OFF", "DUAL MONO");
    EXPECT_FALSE (editor->shortcutsButton.getToggleState());
    // The shortcut button's fill is checked along with its toggle state.
    EXPECT_EQ (editor->shortcutsButton.getCustomFill().getARGB(), 0xff2d2d2du);
    EXPECT_EQ (editor->presetDisplay.getButtonText(), " Drum Bus ");
}

TEST_F (EditorCaptions, aBusLayoutChangeShowsMonoAndBack)
{
    // Sample rate and block size stay the same in both calls; only the last argument changes, 1
    // and then 2.
    TestSupport::prepare (*processor, 48000.0, 512, 1);
    settle();
    EXPECT_EQ (editor->linkModeButton.getButtonText(), "MONO");
    EXPECT_FALSE (editor->linkModeButton.isEnabled());

    TestSupport::prepare (*processor, 48000.0, 512, 2);
    settle();
    EXPECT_EQ (editor->linkModeButton.getButtonText(), "STEREO");
    EXPECT_TRUE (editor->linkModeButton.isEnabled());
}

TEST_F (EditorCaptions, aChangeMessageWithAnUnchangedCounterDoesNothing)
{
    // Settling first consumes every pending change. That leaves the processor's counter unchanged
    // when the callback is called by hand below.
    settle();
    editor->presetDisplay.setButtonText ("marker");
    // The callback is called with no new change behind it, so the marker text must survive.
    editor->changeListenerCallback (processor.get());
    EXPECT_EQ (editor->presetDisplay.getButtonText(), "marker");

    // A real parameter change moves the counter, so the display is rewritten with the modified
    // mark.
    set (ParameterIds::inGainDb, 3.0f);
    settle();
    EXPECT_EQ (editor->presetDisplay.getButtonText(), " Default * ");
}

TEST_F (EditorCaptions, anEditorOpenedOnSlotBWithOptionsSetShowsThemFromTheStart)
{
    // The processor hears of the deletion before the editor is destroyed, in the same order as the
    // fixture's close.
    processor->editorBeingDeleted (editor.get());
    editor.reset();
    processor->getSlots().switchToSlotB();
    processor->getEditorExchange().clipShapeOne = 2;
    processor->getEditorExchange().inputFilterType = 1;
    set (ParameterIds::grit, 1.0f);
    set (ParameterIds::bypassOn, 1.0f);
    // Everything was set while no editor existed, so the new editor must read it all in its
    // constructor.
    open (false);

    expectSlot (1);
    EXPECT_EQ (editor->clipOneButton.getButtonText(), "ONE ROUND");
    EXPECT_EQ (editor->filterTypeButton.getButtonText(), "OFF");
    EXPECT_FALSE (editor->extraPanel.isVisible());
    EXPECT_TRUE (editor->bypassDimmer.isVisible());
    EXPECT_FLOAT_EQ (editor->bypassDimmer.getAlpha(), 0.8f);
    // The dimmer is already at full strength when it opens, without a fade timer.
    EXPECT_FALSE (editor->bypassDimmer.isTimerRunning()) << "no fade when opening";
    EXPECT_FLOAT_EQ (editor->gritBackground->getGritOpacity(), 1.0f);
    EXPECT_EQ (editor->inLabel.findColour (juce::Label::textColourId).getARGB(), 0xffffffffu);
    EXPECT_EQ (editor->clampCeilSlider.findColour (juce::Slider::textBoxTextColourId).getARGB(), 0xffea7993u);
    EXPECT_EQ (editor->clampLabel.findColour (juce::Label::textColourId).getARGB(), 0xffea7993u);
}

TEST_F (EditorCaptions, callbacksDoNothingOnceClosingHasStarted)
{
    // With isClosing set, none of the calls below may touch the editor's state.
    editor->isClosing = true;
    const auto text = editor->presetDisplay.getButtonText();
    set (ParameterIds::bypassOn, 1.0f);
    EXPECT_FALSE (editor->isUpdatePending());
    editor->buttonClicked (&editor->slotBButton);
    // The slot click is ignored, so the processor stays on slot A.
    EXPECT_EQ (processor->getSlots().getActiveSlot(), 0);
    set (ParameterIds::inGainDb, 5.0f);
    settle();
    EXPECT_EQ (editor->presetDisplay.getButtonText(), text);
    editor->toggleInfoPanel();
    EXPECT_FALSE (editor->infoPanel.isVisible());
    // The flag is cleared before the test ends, so TearDown closes an editor in its ordinary
    // state.
    editor->isClosing = false;
}
