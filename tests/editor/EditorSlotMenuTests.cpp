// The A/B slot menu in a real window, and the keys while something else has the keyboard focus.
// A call-out box closes itself while its process does not have the focus, so these run one at a
// time, each in a process of its own.
#include "EditorTestSupport.h"

#include "UiTestClock.h"
#include "parameters/ParameterIds.h"
#include "ui/controls/InlineEditLabel.h"
#include "ui/look/UiPalette.h"
#include "ui/menus/TamStateMenu.h"

namespace
{
using EditorTest::EditorFixture;
using EditorTest::pump;
using RealWindow::pumpUntil;

// A call-out box closes itself while its process lacks the focus. Each test therefore needs a real
// window, a message loop that still runs, and the window focus taken through focusTaker before
// anything opens.
struct EditorSlotMenuWindow : EditorFixture
{
    void SetUp() override
    {
        EditorFixture::SetUp();
        EDITOR_NEEDS_WINDOW();
        if (juce::MessageManager::getInstance()->hasStopMessageBeenSent())
            GTEST_SKIP() << "the message loop was stopped by an earlier test; run on its own";
        open();
        ASSERT_TRUE (EditorTest::takeWindowFocus (*editor, focusTaker));
        settle();
    }

    // focusTaker is removed while the editor still exists. Leftover modal components are cancelled
    // and 20 ms pumped, so no box carries over into the next test.
    void TearDown() override
    {
        if (editor != nullptr)
            editor->removeChildComponent (&focusTaker);
        EditorFixture::TearDown();
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        pump (20);
    }

    // Reads through the editor's safe pointer, which gives null once the box has been deleted.
    juce::CallOutBox* callout() { return editor->slotMenuCallout.getComponent(); }

    // Opens a slot's menu with a right click, as the user does.
    juce::CallOutBox& openMenu (int slot)
    {
        // Right button on A for slot 0, on B for any other slot.
        click (slot == 0 ? editor->slotAButton : editor->slotBButton, juce::ModifierKeys::rightButtonModifier);
        pump (30);
        EXPECT_NE (callout(), nullptr);
        return *callout();
    }

    // The rows are the children of the box's first child, the menu, in the order Copy, Copy state,
    // Paste state, Reset to default.
    BarButton& row (juce::CallOutBox& box, int index)
    {
        return *dynamic_cast<BarButton*> (box.getChildComponent (0)->getChildComponent (index));
    }

    // After the click, the box is held by a safe pointer and up to 1000 ms are pumped until it is
    // deleted. Callers can then rely on the menu being gone.
    void clickRow (juce::CallOutBox& box, int index)
    {
        juce::Component::SafePointer<juce::Component> safe (&box);
        click (row (box, index));
        pumpUntil ([&] { return safe == nullptr; }, 1000);
    }

    // A plain component added to the editor, used only to take the window's keyboard focus.
    juce::Component focusTaker;
};

TEST_F (EditorSlotMenuWindow, eachSlotsMenuOpensUnderItsButtonWithItsTitleAndSize)
{
    for (const auto slot : {0, 1})
    {
        SCOPED_TRACE (slot == 0 ? "A" : "B");
        auto& box = openMenu (slot);
        auto& button = slot == 0 ? editor->slotAButton : editor->slotBButton;

        EXPECT_EQ (box.getParentComponent(), editor.get());
        EXPECT_EQ (&box.getLookAndFeel(), editor->calloutLookAndFeel.get());
        auto* menu = dynamic_cast<TamDialog::TamStateMenu*> (box.getChildComponent (0));
        ASSERT_NE (menu, nullptr);
        // The menu is 160 by 128 for either slot.
        EXPECT_EQ (menu->getLocalBounds(), juce::Rectangle<int> (160, 128));
        EXPECT_EQ (row (box, 0).getButtonText(), slot == 0 ? "Copy A to B" : "Copy B to A");
        EXPECT_EQ (row (box, 1).getButtonText(), "Copy state");
        EXPECT_EQ (row (box, 2).getButtonText(), "Paste state");
        EXPECT_EQ (row (box, 3).getButtonText(), "Reset to default");

        // Pointing at the button's area moved up by 12: just under the button, inside the window.
        const auto onEditor = editor->getLocalArea (menu, menu->getLocalBounds());
        // The menu's top is allowed from 12 above to 8 below the button's bottom, and it must be
        // centred on the button within 1 pixel.
        EXPECT_GE (onEditor.getY(), button.getBottom() - 12);
        EXPECT_LE (onEditor.getY(), button.getBottom() + 8);
        EXPECT_NEAR (onEditor.getCentreX(), button.getBounds().getCentreX(), 1);
        EXPECT_TRUE (editor->getLocalBounds().contains (onEditor));

        // Each menu is closed, and 40 ms pumped, before the other slot's menu opens.
        editor->closeSlotMenu();
        pump (40);
    }
}

TEST_F (EditorSlotMenuWindow, theMenuFadesInOverAShortMoment)
{
    // Opened directly rather than by a click, so the very start of the fade can be seen.
    editor->showSlotMenu (0, &editor->slotAButton);
    auto* box = callout();
    ASSERT_NE (box, nullptr);
    EXPECT_LT (box->getAlpha(), 0.5f) << "starts transparent";
    EXPECT_TRUE (juce::Desktop::getInstance().getAnimator().isAnimating (box));

    // The wait ends when the alpha is exactly 1 or when the box is gone. The assertion after it
    // rules out the second case.
    EXPECT_TRUE (
        pumpUntil ([&] { return callout() == nullptr || juce::exactlyEqual (callout()->getAlpha(), 1.0f); }, 1000));
    ASSERT_NE (callout(), nullptr);
    EXPECT_TRUE (box->isShowing());
}

TEST_F (EditorSlotMenuWindow, thePasteRowWorksOnlyWithSomethingToPaste)
{
    // The clipboard holds whatever an earlier test left; fill it, then check the row.
    ASSERT_TRUE (editor->copySlotToClipboard (0));
    auto& box = openMenu (1);
    // With something on the clipboard, slot B's Paste state row must be enabled.
    EXPECT_TRUE (row (box, 2).isEnabled());
}

TEST_F (EditorSlotMenuWindow, theCopyRowCopiesToTheOtherSlotFlashesItAndCloses)
{
    set (ParameterIds::tube, 1.0f);
    // Slot A gets a distinct preset and setting, so the copy into B can be recognised.
    processor->getSlots().setSlotPresetPath (0, editor->presetList.at (2).path);
    settle();

    auto& box = openMenu (0);
    clickRow (box, 0);
    EXPECT_EQ (callout(), nullptr) << "a row click closes the menu";
    EXPECT_EQ (processor->getSlots().getSlotPresetPath (1), editor->presetList.at (2).path);
    EXPECT_EQ (editor->clickFlash.getFillColour(), UiPalette::alertRed);
    EXPECT_EQ (editor->clickFlash.getBounds(), editor->slotBButton.getBounds());
    // Working through slot A's menu must leave A active.
    EXPECT_TRUE (processor->getSlots().isStateA()) << "a right click never switches slots";
}

TEST_F (EditorSlotMenuWindow, copyStateThenPasteStateCarriesASlotToTheOther)
{
    set (ParameterIds::fx, 1.0f);
    processor->getSlots().setSlotPresetPath (0, editor->presetList.at (3).path);
    settle();

    // Row 1 of A's menu copies A to the clipboard and flashes over A.
    clickRow (openMenu (0), 1);
    EXPECT_EQ (editor->clickFlash.getBounds(), editor->slotAButton.getBounds());
    auto& box = openMenu (1);
    ASSERT_TRUE (row (box, 2).isEnabled());
    clickRow (box, 2);

    EXPECT_EQ (processor->getSlots().getSlotPresetPath (1), editor->presetList.at (3).path);
    EXPECT_EQ (editor->clickFlash.getBounds(), editor->slotBButton.getBounds());
    // Switching to B shows that the paste carried the live values as well as the path.
    click (editor->slotBButton);
    settle();
    EXPECT_FLOAT_EQ (valueOf (ParameterIds::fx), 1.0f);
}

TEST_F (EditorSlotMenuWindow, resetToDefaultKeepsTheBypass)
{
    set (ParameterIds::bypassOn, 1.0f);
    set (ParameterIds::grit, 1.0f);
    processor->getSlots().setSlotPresetPath (0, editor->presetList.at (2).path);
    settle();

    // Row 3 resets only the active slot A: grit goes to 0, the path to "Factory/Default", and the
    // bypass stays on.
    clickRow (openMenu (0), 3);
    settle();
    EXPECT_FLOAT_EQ (valueOf (ParameterIds::grit), 0.0f) << "the active slot's live settings are reset";
    EXPECT_FLOAT_EQ (valueOf (ParameterIds::bypassOn), 1.0f) << "the bypass belongs to no slot";
    EXPECT_EQ (processor->getSlots().getSlotPresetPath (0), "Factory/Default");
    EXPECT_EQ (editor->clickFlash.getBounds(), editor->slotAButton.getBounds());
}

TEST_F (EditorSlotMenuWindow, aClickOutsideClosesTheMenu)
{
    openMenu (0);
    // A click on a control outside the menu must close it within 1000 ms.
    click (editor->releaseSlider);
    EXPECT_TRUE (pumpUntil ([&] { return callout() == nullptr; }, 1000));
}

TEST_F (EditorSlotMenuWindow, closeSlotMenuClosesIt)
{
    juce::Component::SafePointer<juce::CallOutBox> box (&openMenu (1));
    editor->closeSlotMenu();
    // The editor's pointer is cleared at once, while the box itself may need messages to run
    // before it is deleted.
    EXPECT_EQ (callout(), nullptr);
    EXPECT_TRUE (pumpUntil ([&] { return box == nullptr; }, 1000));
}

TEST_F (EditorSlotMenuWindow, aSecondRightClickReplacesTheOpenMenu)
{
    juce::Component::SafePointer<juce::CallOutBox> first (&openMenu (0));

    // Directly, as the browser and the other slot button call it.
    editor->showSlotMenu (1, &editor->slotBButton);
    // A new box must replace the first one, with B's title on its first row.
    juce::Component::SafePointer<juce::CallOutBox> second (callout());
    ASSERT_NE (second, nullptr);
    EXPECT_NE (second.getComponent(), first.getComponent());
    EXPECT_EQ (row (*second, 0).getButtonText(), "Copy B to A");
    EXPECT_TRUE (pumpUntil ([&] { return first == nullptr; }, 1000)) << "the first one went";

    // And with the mouse on the other slot's button.
    pump (250);
    click (editor->slotAButton, juce::ModifierKeys::rightButtonModifier);
    pump (30);
    // The right click on slot A's button must also delete the open box and open A's menu.
    EXPECT_TRUE (pumpUntil ([&] { return second == nullptr; }, 1000));
    ASSERT_NE (callout(), nullptr);
    EXPECT_EQ (row (*callout(), 0).getButtonText(), "Copy A to B");
}

TEST_F (EditorSlotMenuWindow, closingTheEditorClosesTheMenu)
{
    juce::Component::SafePointer<juce::CallOutBox> box (&openMenu (0));
    // Closing the editor must take the open box with it.
    close();
    EXPECT_TRUE (pumpUntil ([&] { return box == nullptr; }, 1000));
}

TEST_F (EditorSlotMenuWindow, keysGoToAFocusedValueEntryNotToTheShortcuts)
{
    auto& e = *editor;
    // The options panel is opened so that the input filter slider can be clicked.
    click (e.optionsButton);
    auto* peer = e.getPeer();
    // Two clicks on the slider open its inline value field, which must then hold the keyboard
    // focus.
    for (int i = 0; i < 2; ++i)
        click (e.inputLpfSlider);
    auto* label = e.inputLpfSlider.getInlineLabel();
    ASSERT_NE (label, nullptr);
    auto* field = label->getCurrentTextEditor();
    ASSERT_NE (field, nullptr);
    pumpUntil ([&] { return field->hasKeyboardFocus (false); }, 1000);
    ASSERT_TRUE (field->hasKeyboardFocus (false));
    ASSERT_TRUE (QuarnAudioProcessorEditor::isTextEditorFocused());

    const auto extra = e.extraPanel.isVisible();
    for (auto c : juce::String ("abgcm"))
        EXPECT_FALSE (e.keyPressed (juce::KeyPress ((int)c, {}, c))) << juce::String::charToString (c);
    // The same key sent through the window peer goes to the field. After it, the slot, the extra
    // panel and the bypass are all unchanged.
    peer->handleKeyPress (juce::KeyPress ('a', {}, 'a'));
    pump (20);

    EXPECT_TRUE (processor->getSlots().isStateA());
    EXPECT_EQ (e.extraPanel.isVisible(), extra);
    EXPECT_FLOAT_EQ (valueOf (ParameterIds::bypassOn), 0.0f);
}

TEST_F (EditorSlotMenuWindow, returnOnAFocusedExtraPanelButtonGoesToTheHost)
{
    auto& e = *editor;
    // G opens the extra panel so its buttons can be clicked and focused.
    ASSERT_TRUE (e.keyPressed (juce::KeyPress ('G', {}, 'g')));
    ASSERT_TRUE (e.extraPanel.isVisible());

    for (auto* button : {&e.clipOneButton, &e.clipTwoButton, &e.filterTypeButton})
    {
        SCOPED_TRACE (button->getButtonText());
        // The click changes the caption. That caption is the one Return must then leave as it is.
        click (*button);
        const auto caption = button->getButtonText();
        button->grabKeyboardFocus();
        pumpUntil ([&] { return button->hasKeyboardFocus (false); }, 1000);
        ASSERT_TRUE (button->hasKeyboardFocus (false));

        // Through the peer, Return on a focused button is reported as unhandled, so the host
        // receives it.
        EXPECT_FALSE (e.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey))) << "handed on";
        pump (20);
        EXPECT_EQ (button->getButtonText(), caption) << "not clicked";
    }
}

// Writes screenshots/editor-slot-menu.png: slot B's menu open over the editor, at twice the size.
TEST_F (EditorSlotMenuWindow, screenshotOfTheSlotMenuOverTheEditor)
{
    ScopedUiTestClock uiClock (1000);
    // The clipboard is filled so the Paste row shows enabled in the picture.
    ASSERT_TRUE (editor->copySlotToClipboard (0));
    openMenu (1);
    // Waits for the fade to end, then pumps 50 ms more, so the box is fully opaque in the picture.
    pumpUntil ([&] { return callout() != nullptr && juce::exactlyEqual (callout()->getAlpha(), 1.0f); }, 1000);
    pump (50);

    const auto shot = editor->createComponentSnapshot (editor->getLocalBounds(), true, 2.0f);
    const juce::File folder (QUARN_SCREENSHOT_DIR);
    folder.createDirectory();
    const auto file = folder.getChildFile ("editor-slot-menu.png");
    // Deleted first because a file output stream writes after any existing content, so an old
    // picture would otherwise stay in the file.
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk() && juce::PNGImageFormat().writeImageToStream (shot, out));

    // The first row's fill under slot B's button.
    auto* menu = callout()->getChildComponent (0);
    // A point near the top of the first row, converted to editor coordinates and doubled because
    // the snapshot is taken at twice the size.
    const auto p = editor->getLocalPoint (menu, juce::Point<int> (150, 3)) * 2;
    EXPECT_EQ (shot.getPixelAt (p.x, p.y), UiPalette::toggleFill);
}
} // namespace
