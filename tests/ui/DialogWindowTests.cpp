// The dialogs over a stand-in editor in a real window (under Xvfb without a display of one's own):
// clicks and keys go through the window's peer and keyboard focus is real. These tests run one at
// a time, since windows of parallel tests would take the focus from each other.
#include "RealWindow.h"
#include "UiTestClock.h"
#include "WidgetTestSupport.h"

#include "ui/controls/GritBackgroundLayer.h"
#include "ui/dialogs/ConfirmContent.h"
#include "ui/dialogs/EmbeddedDialogStack.h"
#include "ui/dialogs/LaunchEmbeddedDialog.h"
#include "ui/dialogs/PresetNameContent.h"
#include "ui/look/EmbeddedImage.h"
#include "ui/look/QuarnLookAndFeel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
using RealWindow::pump;

// What the editor will be to its dialogs: an 800 x 480 window that owns the stack, closes its
// browser before a dialog shows, restores its stacking order after every change and on every
// asynchronous update (bypass and Grit automation), and hears the keys no dialog takes.
struct StandInEditor : juce::Component, juce::AsyncUpdater
{
    // The editor takes keyboard focus itself, so the keys that no dialog takes reach its
    // keyPressed.
    StandInEditor()
    {
        setLookAndFeel (&look);
        setWantsKeyboardFocus (true);
        background.setImages (decodeEmbeddedImage ("QUARN_BG_png"), decodeEmbeddedImage ("QUARN_BG_GRIT_png"));
        addAndMakeVisible (background);
        setSize (800, 480);
    }

    // Dialogs are closed while the editor and its look are still whole, before the look-and-feel
    // is cleared and before the members are destroyed after this body.
    ~StandInEditor() override
    {
        dialogs.closeAll();
        setLookAndFeel (nullptr);
    }

    void resized() override { background.setBounds (getLocalBounds()); }

    // Sends the background to the back and the top dialog to the front. Each call is counted, so
    // tests can wait for a refresh; the stack's second callback and handleAsyncUpdate both come
    // here.
    void refreshZOrder()
    {
        ++refreshes;
        background.toBack();
        dialogs.bringTopDialogToFront();
    }

    void handleAsyncUpdate() override { refreshZOrder(); }

    // Records and consumes every key that reaches the editor, so tests can tell a key that escaped
    // a dialog from one a dialog took.
    bool keyPressed (const juce::KeyPress& key) override
    {
        keysHeard.add (key);
        return true;
    }

    QuarnLookAndFeel look;
    GritBackgroundLayer background;
    int browserClosings = 0, refreshes = 0;
    juce::Array<juce::KeyPress> keysHeard;
    // Declared last, so it is built after look, background and the counters its lambdas touch. The
    // first lambda runs before each dialog shows, and the second after each change to the stack.
    TamDialog::EmbeddedDialogStack dialogs{*this, [this] { ++browserClosings; }, [this] { refreshZOrder(); }};
};

struct Results
{
    // The callbacks capture this, so Results must outlive every dialog. TearDown resets the editor
    // before the fixture's members, results among them, are destroyed.
    std::function<void (int)> confirm()
    {
        return [this] (int r) { values.add (r); };
    }
    std::function<void (int, const juce::String&)> named()
    {
        return [this] (int r, const juce::String& text)
        {
            values.add (r);
            texts.add (text);
        };
    }

    juce::Array<int> values;
    juce::StringArray texts;
};

struct DialogWindow : ::testing::Test
{
    // Skips the test when there is no primary display. settle must then show that posted messages
    // get delivered, since every test waits on them.
    void SetUp() override
    {
        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
            GTEST_SKIP() << "no display";
        RealWindow::ignoreXErrors();
        ASSERT_TRUE (RealWindow::settle()) << "posted messages are not delivered in this process";

        // The editor sits in a window of the host's that does not take the focus itself, so the
        // system's focus-in, which may reach JUCE late, leaves the focus where it is.
        window.setSize (800, 480);
        window.addToDesktop (0);
        window.setVisible (true);
        openEditor();
    }

    void openEditor()
    {
        editor = std::make_unique<StandInEditor>();
        window.addAndMakeVisible (*editor);
        // Focus may arrive only after the system's events are handled, so the grab is retried up
        // to 100 times with pumping in between before the assertions judge it.
        for (int i = 0; i < 100 && !editor->hasKeyboardFocus (true); ++i)
        {
            editor->grabKeyboardFocus();
            pump (10);
        }
        ASSERT_TRUE (editor->isShowing());
        ASSERT_TRUE (editor->hasKeyboardFocus (true));
    }

    void TearDown() override
    {
        // The editor goes first, closing its dialogs while the window is still on the desktop;
        // then the window leaves the desktop and the queue is pumped once more.
        editor.reset();
        window.removeFromDesktop();
        pump (20);
    }

    // Null when no dialog is open or the top one is not an EmbeddedDialogHost.
    TamDialog::EmbeddedDialogHost* top() const
    {
        return dynamic_cast<TamDialog::EmbeddedDialogHost*> (editor->dialogs.getTopDialog());
    }

    template <typename Content>
    Content& topContent() const
    {
        // Dereferences top() without a check, so it is only for use while a dialog is open. It
        // throws std::bad_cast if the top content is of another type.
        return dynamic_cast<Content&> (*top()->getContent());
    }

    void click (juce::Component& target)
    {
        // The target's centre in the editor's coordinates, which RealWindow::click delivers
        // through the editor's peer.
        const auto at = editor->getLocalArea (&target, target.getLocalBounds()).getCentre().toFloat();
        clickAt (at);
    }

    void clickAt (juce::Point<float> at)
    {
        RealWindow::click (*editor->getPeer(), at);
        RealWindow::settle();
    }

    // A deliberate press, well after the dialog appeared: a dialog ignores the second half of a
    // quick double press.
    void press (const juce::KeyPress& key)
    {
        ScopedUiTestClock::advance (1000);
        editor->getPeer()->handleKeyPress (key);
        RealWindow::settle();
    }

    void type (const juce::String& text)
    {
        // Each character goes out as its own key press, with the character as both key code and
        // text; settle runs once after the whole string.
        for (auto c : text)
            editor->getPeer()->handleKeyPress (juce::KeyPress ((int)c, {}, c));
        RealWindow::settle();
    }

    void openConfirm (const juce::String& cancelText = "Cancel")
    {
        editor->dialogs.showConfirmDialog ("Delete Preset", "Are you sure you want to permanently delete\n\"Bass\"?",
                                           "Delete", cancelText, results.confirm());
        RealWindow::settle();
    }

    void openName (const juce::String& initial = "My Preset")
    {
        editor->dialogs.showPresetNameDialog ("Save Preset", "Enter a name for the new preset", initial,
                                              results.named());
        RealWindow::settle();
    }

    juce::TextEditor& nameField() const { return topContent<TamDialog::PresetNameContent>().textField; }

    juce::Component window;
    std::unique_ptr<StandInEditor> editor;
    Results results;
    // The scoped test clock is created with 20000, and press and the screenshot helper move it
    // forward explicitly.
    ScopedUiTestClock clock{20000};
};

// Ctrl+Return carries no text character (0) and is expected to confirm just like plain Return.
const juce::KeyPress returnKey (juce::KeyPress::returnKey), escapeKey (juce::KeyPress::escapeKey),
    ctrlReturn (juce::KeyPress::returnKey, juce::ModifierKeys::ctrlModifier, 0);
} // namespace

TEST_F (DialogWindow, aConfirmDialogDeliversOneResultWhateverClosesItAndIsGoneAfter)
{
    // Each way of closing runs against a fresh dialog. result is what the callback must receive: 1
    // to confirm, 0 to cancel.
    const struct
    {
        const char* way;
        std::function<void (DialogWindow&)> close;
        int result;
    } ways[]{
        {"ok button", [] (DialogWindow& t) { t.click (t.topContent<TamDialog::ConfirmContent>().confirmButton); }, 1},
        {"cancel button", [] (DialogWindow& t) { t.click (t.topContent<TamDialog::ConfirmContent>().cancelButton); },
         0},
        {"Return", [] (DialogWindow& t) { t.press (returnKey); }, 1},
        {"Escape", [] (DialogWindow& t) { t.press (escapeKey); }, 0},
        {"Ctrl+Return", [] (DialogWindow& t) { t.press (ctrlReturn); }, 1},
    };

    for (const auto& way : ways)
    {
        SCOPED_TRACE (way.way);
        // Results are reset each round, so the exact one-element array can be compared.
        results = {};
        openConfirm();
        ASSERT_NE (top(), nullptr);
        // The host itself, not one of its children, holds the focus once it opens.
        EXPECT_TRUE (top()->hasKeyboardFocus (false));
        EXPECT_EQ (editor->dialogs.getOpenDialogCount(), 1);

        way.close (*this);
        EXPECT_EQ (results.values, juce::Array<int> (way.result));
        EXPECT_EQ (top(), nullptr);
        EXPECT_EQ (editor->dialogs.getOpenDialogCount(), 0);
        // Closing hands the focus back to the editor itself.
        EXPECT_TRUE (editor->hasKeyboardFocus (false));

        // Whatever comes after reaches the editor, not a result.
        press (returnKey);
        press (escapeKey);
        EXPECT_EQ (results.values.size(), 1);
    }
}

TEST_F (DialogWindow, aNameDialogDeliversOneResultWithTheTextWhateverClosesIt)
{
    const struct
    {
        const char* way;
        std::function<void (DialogWindow&)> close;
        int result;
    } ways[]{
        {"Return in the field", [] (DialogWindow& t) { t.press (returnKey); }, 1},
        {"Ctrl+Return in the field", [] (DialogWindow& t) { t.press (ctrlReturn); }, 1},
        {"confirm button",
         [] (DialogWindow& t) { t.click (t.topContent<TamDialog::PresetNameContent>().confirmButton); }, 1},
        {"cancel button", [] (DialogWindow& t) { t.click (t.topContent<TamDialog::PresetNameContent>().cancelButton); },
         0},
    };

    for (const auto& way : ways)
    {
        SCOPED_TRACE (way.way);
        results = {};
        openName();
        // The text is typed with a trailing space, which must come back untrimmed. texts is
        // expected for cancel too, so the callback gets the field's text whichever button closes
        // the dialog.
        type ("Bass ");
        way.close (*this);
        EXPECT_EQ (results.values, juce::Array<int> (way.result));
        EXPECT_EQ (results.texts, juce::StringArray ("Bass ")) << "passed on as typed, untrimmed";
        EXPECT_EQ (editor->dialogs.getOpenDialogCount(), 0);

        press (returnKey);
        EXPECT_EQ (results.values.size(), 1);
    }
}

TEST_F (DialogWindow, aNameDialogOpensWithItsTextSelectedSoTypingReplacesIt)
{
    openName ("My Preset");
    ASSERT_NE (top(), nullptr);
    EXPECT_TRUE (nameField().hasKeyboardFocus (false));
    // The range 0 to 9 covers all nine characters of "My Preset", so the first typed letter
    // replaces them.
    EXPECT_EQ (nameField().getHighlightedRegion(), juce::Range<int> (0, 9));

    type ("Lead");
    EXPECT_EQ (nameField().getText(), "Lead");
    // Every letter went into the field and none reached the editor.
    EXPECT_TRUE (editor->keysHeard.isEmpty());
}

TEST_F (DialogWindow, escapeInTheNameFieldClosesNothing)
{
    openName();
    // Escape inside the name field cancels nothing; the field keeps it, and it does not pass on to
    // the editor either.
    press (escapeKey);
    EXPECT_TRUE (results.values.isEmpty());
    EXPECT_EQ (editor->dialogs.getOpenDialogCount(), 1);
    EXPECT_TRUE (nameField().hasKeyboardFocus (false));
    EXPECT_TRUE (editor->keysHeard.isEmpty());
}

TEST_F (DialogWindow, aOneButtonDialogStillCancelsOnEscape)
{
    // Empty cancel text hides the button, yet Escape still delivers 0.
    openConfirm ("");
    EXPECT_FALSE (topContent<TamDialog::ConfirmContent>().cancelButton.isVisible());
    press (escapeKey);
    EXPECT_EQ (results.values, juce::Array<int> (0));
    EXPECT_EQ (top(), nullptr);
}

TEST_F (DialogWindow, clicksBesideThePanelAndOtherKeysDoNotCloseTheDialog)
{
    openConfirm();
    // Both points lie outside the 480 x 180 panel at (160, 150), on the darkened layer.
    clickAt ({40.0f, 40.0f});
    clickAt ({780.0f, 460.0f});
    // 'c' and space pass to the editor, while Return and Escape are the keys the confirm dialog
    // takes.
    press (juce::KeyPress ('c', {}, 'c'));
    press (juce::KeyPress (juce::KeyPress::spaceKey));
    EXPECT_TRUE (results.values.isEmpty());
    EXPECT_EQ (editor->dialogs.getOpenDialogCount(), 1);
    EXPECT_TRUE (top()->hasKeyboardFocus (false)) << "a click on the dark layer does not move the focus";

    // Keys other than Return and Escape go on to the editor's own shortcuts.
    ASSERT_EQ (editor->keysHeard.size(), 2);
    EXPECT_EQ (editor->keysHeard[0].getTextCharacter(), 'c');
}

TEST_F (DialogWindow, aResultThatOpensTheNextDialogLeavesThatOneOnTopWithTheFocus)
{
    juce::Component* second = nullptr;
    // The callback opens a second dialog while the first is closing. The stack must leave the new
    // one on top, last among the editor's children, with the focus.
    editor->dialogs.showPresetNameDialog ("Save Preset", "Enter a name for the new preset", "Bass",
                                          [this, &second] (int r, const juce::String& name)
                                          {
                                              results.values.add (r);
                                              editor->dialogs.showConfirmDialog (
                                                  "Overwrite Preset", "\"" + name + "\" already exists. Overwrite it?",
                                                  "Overwrite", "Cancel", results.confirm());
                                              second = editor->dialogs.getTopDialog();
                                          });
    RealWindow::settle();
    auto* first = top();
    press (returnKey);

    ASSERT_NE (second, nullptr);
    EXPECT_NE (second, first);
    EXPECT_EQ (editor->dialogs.getTopDialog(), second);
    // The count is 1 because the first dialog has been removed.
    EXPECT_EQ (editor->dialogs.getOpenDialogCount(), 1);
    EXPECT_EQ (editor->getChildren().getLast(), second);
    EXPECT_TRUE (second->hasKeyboardFocus (false));
    EXPECT_EQ (topContent<TamDialog::ConfirmContent>().messageLabel.getText(),
               "\"Bass\" already exists. Overwrite it?");

    press (escapeKey);
    // 1 comes from the name dialog's Return, then 0 from the overwrite dialog's Escape.
    EXPECT_EQ (results.values, juce::Array<int> (1, 0));
    EXPECT_EQ (editor->dialogs.getOpenDialogCount(), 0);
}

TEST_F (DialogWindow, stackedDialogsCountUpAndTheOneBelowComesBackOnTop)
{
    openConfirm();
    auto* lower = top();
    openName();
    auto* upper = top();
    EXPECT_EQ (editor->dialogs.getOpenDialogCount(), 2);
    // browserClosings counts the stack's first callback, which runs once for each dialog shown.
    EXPECT_EQ (editor->browserClosings, 2) << "the browser is closed before every dialog";
    EXPECT_EQ (editor->getChildren().getLast(), upper);

    // The upper dialog takes the keys first; once it is gone the lower one has them.
    press (escapeKey);
    // The name field swallows Escape, so both dialogs are still open.
    EXPECT_EQ (editor->dialogs.getOpenDialogCount(), 2) << "Escape went to the name field";
    click (topContent<TamDialog::PresetNameContent>().cancelButton);
    EXPECT_EQ (top(), lower);
    EXPECT_EQ (editor->dialogs.getOpenDialogCount(), 1);
    // hasKeyboardFocus(true) also accepts focus on a child of the lower host, such as one of its
    // buttons.
    EXPECT_TRUE (lower->hasKeyboardFocus (true));
    press (returnKey);
    // 0 comes from the name dialog's cancel, then 1 from the confirm's Return.
    EXPECT_EQ (results.values, juce::Array<int> (0, 1));

    // Dismissing what the stack does not hold changes nothing, and the count stays at 0.
    editor->dialogs.dismissEmbeddedDialog (lower);
    editor->dialogs.dismissEmbeddedDialog (nullptr);
    EXPECT_EQ (editor->dialogs.getOpenDialogCount(), 0);
    EXPECT_EQ (editor->dialogs.showEmbeddedDialog (nullptr), nullptr);
}

TEST_F (DialogWindow, closingTheEditorWithDialogsOpenDeliversNothing)
{
    std::function<void (int)> lateFinish;
    // launchEmbeddedDialog passes the wiring lambda a finish callback. Keeping a copy lets the
    // test call it after the editor and its stack are gone.
    TamDialog::launchEmbeddedDialog<TamDialog::ConfirmContent> (
        &editor->dialogs, [] { return std::make_unique<TamDialog::ConfirmContent> ("T", "M", "OK", "Cancel"); },
        [&lateFinish] (TamDialog::ConfirmContent*, juce::Component*, std::function<void (int)> finish)
        { lateFinish = finish; },
        [this] (TamDialog::ConfirmContent*, int r) { results.values.add (r); });
    openName();
    EXPECT_EQ (editor->dialogs.getOpenDialogCount(), 2);

    editor.reset();
    RealWindow::settle();
    // A finish called after the editor is destroyed must deliver nothing to the result callback.
    lateFinish (1);
    EXPECT_TRUE (results.values.isEmpty());
}

TEST_F (DialogWindow, aResultThatClosesTheEditorEndsTheDialogCleanly)
{
    // Each round closes the dialog a different way: once by clicking the OK button, once by
    // pressing Return. The editor is reopened when the previous round destroyed it.
    for (const auto byKey : {false, true})
    {
        SCOPED_TRACE (byKey ? "Return" : "ok button");
        if (editor == nullptr)
            openEditor();

        int calls = 0;
        // The callback destroys the editor, which owns the stack and the dialog now running the
        // callback. The test requires exactly one call and a null editor afterwards.
        editor->dialogs.showConfirmDialog ("T", "M", "OK", "Cancel",
                                           [this, &calls] (int)
                                           {
                                               ++calls;
                                               editor.reset();
                                           });
        RealWindow::settle();
        ScopedUiTestClock::advance (1000);
        if (byKey)
            window.getPeer()->handleKeyPress (returnKey);
        else
            RealWindow::click (*window.getPeer(), {326.0f, 302.0f});
        RealWindow::settle();

        EXPECT_EQ (calls, 1);
        EXPECT_EQ (editor, nullptr);
    }
}

TEST_F (DialogWindow, copiesOfOneFinishCallbackDeliverOnlyTheFirstResult)
{
    std::function<void (int)> kept;
    TamDialog::launchEmbeddedDialog<TamDialog::ConfirmContent> (
        &editor->dialogs, [] { return std::make_unique<TamDialog::ConfirmContent> ("T", "M", "OK", "Cancel"); },
        [&kept] (TamDialog::ConfirmContent*, juce::Component*, std::function<void (int)> finish) { kept = finish; },
        [this] (TamDialog::ConfirmContent*, int r) { results.values.add (r); });
    ASSERT_EQ (editor->dialogs.getOpenDialogCount(), 1);

    // Both copies share one finish. The first call, with 0, delivers and closes the dialog, and
    // the later calls of either copy deliver nothing.
    auto copy = kept;
    copy (0);
    kept (1);
    copy (1);
    EXPECT_EQ (results.values, juce::Array<int> (0));
    EXPECT_EQ (editor->dialogs.getOpenDialogCount(), 0);

    // No owner or no content: no dialog and no call.
    bool wired = false;
    // A null owner, or a factory that returns null, builds no dialog and never calls the wiring
    // lambda, so the empty result callbacks are never reached.
    TamDialog::launchEmbeddedDialog<TamDialog::ConfirmContent> (
        nullptr, [] { return std::make_unique<TamDialog::ConfirmContent> ("T", "M", "", ""); },
        [&wired] (auto*, auto*, auto) { wired = true; }, {});
    TamDialog::launchEmbeddedDialog<TamDialog::ConfirmContent> (
        &editor->dialogs, [] { return std::unique_ptr<TamDialog::ConfirmContent>(); },
        [&wired] (auto*, auto*, auto) { wired = true; }, {});
    EXPECT_FALSE (wired);
    EXPECT_EQ (editor->dialogs.getOpenDialogCount(), 0);
}

TEST_F (DialogWindow, aFocusedNameFieldKeepsTheFocusThroughRefreshesAndAutomation)
{
    openName ("");
    ASSERT_TRUE (nameField().hasKeyboardFocus (false));
    // Twenty direct refreshes, each bringing the top dialog to the front, must not move the focus
    // off the field.
    for (int i = 0; i < 20; ++i)
        editor->refreshZOrder();
    EXPECT_TRUE (nameField().hasKeyboardFocus (false));

    // Bypass and Grit automation from another thread while the user types.
    std::atomic<bool> stop{false};
    // The thread only calls triggerAsyncUpdate, which JUCE allows from any thread; the refresh
    // itself then runs on the message thread.
    std::thread automation (
        [&]
        {
            while (!stop)
            {
                editor->triggerAsyncUpdate();
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            }
        });
    // Each letter is followed by at least one refresh before the next.
    for (auto c : juce::String ("Crunch"))
    {
        editor->getPeer()->handleKeyPress (juce::KeyPress ((int)c, {}, c));
        const auto refreshesBefore = editor->refreshes;
        // Waits until at least one refresh has run after each letter, so letters and refreshes
        // interleave.
        EXPECT_TRUE (RealWindow::pumpUntil ([&] { return editor->refreshes > refreshesBefore; }));
    }
    // The thread is stopped and joined before settle, so no update is triggered after the final
    // checks begin.
    stop = true;
    automation.join();
    RealWindow::settle();

    EXPECT_TRUE (nameField().hasKeyboardFocus (false));
    EXPECT_EQ (nameField().getText(), "Crunch");
    EXPECT_TRUE (editor->keysHeard.isEmpty()) << "no letter reached the editor's shortcuts";
}

TEST_F (DialogWindow, theTopDialogTakesTheFocusOnlyFromElsewhereInTheWindow)
{
    juce::TextEditor entry;
    editor->addAndMakeVisible (entry);
    entry.setBounds (300, 420, 100, 24);
    openConfirm();

    // From the editor itself: back into the dialog.
    editor->grabKeyboardFocus();
    editor->refreshZOrder();
    EXPECT_TRUE (top()->hasKeyboardFocus (false));

    // Never from a text field.
    entry.grabKeyboardFocus();
    ASSERT_TRUE (entry.hasKeyboardFocus (false));
    editor->refreshZOrder();
    EXPECT_TRUE (entry.hasKeyboardFocus (false));

    // Never into a window that does not have the focus.
    juce::Component::unfocusAllComponents();
    editor->refreshZOrder();
    // With nothing focused in the window, the refresh leaves the focus empty instead of handing it
    // to the dialog.
    EXPECT_EQ (juce::Component::getCurrentlyFocusedComponent(), nullptr);

    // The entry is detached before it goes out of scope, since the editor still lists it as a
    // child.
    editor->removeChildComponent (&entry);
}

TEST_F (DialogWindow, screenshotsOfTheDialogsOverTheWindow)
{
    const juce::File folder (QUARN_SCREENSHOT_DIR);
    ASSERT_TRUE (folder.createDirectory());

    // Each shot moves the clock forward by 200 and ticks the UI ticker's clients before painting
    // the editor, so timed drawing advances first.
    const auto shoot = [&] (const char* file)
    {
        ScopedUiTestClock::advance (200);
        TamUiTicker::getInstance()->tickClients();
        const auto image = WidgetTest::paint (*editor);
        const auto target = folder.getChildFile (file);
        target.deleteFile();
        juce::FileOutputStream out (target);
        EXPECT_TRUE (out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out));
    };

    openConfirm();
    shoot ("dialog-confirm.png");
    // Escape cancels the confirm before the next dialog opens, so each shot shows one dialog.
    press (escapeKey);

    openName();
    shoot ("dialog-name.png");
    click (topContent<TamDialog::PresetNameContent>().cancelButton);

    // The longest message the preset operations show.
    editor->dialogs.showConfirmDialog ("Invalid Name",
                                       "That preset name is not valid on macOS/Windows. Remove reserved characters "
                                       "or trailing dots/spaces.",
                                       "OK", "", {});
    shoot ("dialog-notice.png");
}
