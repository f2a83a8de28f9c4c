// The A/B slot menu: its rows drawn without a display, then inside a real call-out box over an
// 800 by 480 window (under Xvfb without a display of one's own), clicked through the window's
// peer. The window tests run one at a time and each in a process of its own: a call-out box
// closes itself when its process loses the focus to another test's window.
#include "UiTestClock.h"
#include "WidgetTestSupport.h"
#include "RealWindow.h"

#include "plugin/QuarnAudioProcessor.h"
#include "state/StateClipboard.h"
#include "ui/controls/BarButton.h"
#include "ui/look/EmbeddedImage.h"
#include "ui/look/TransparentCalloutLaf_Global.h"
#include "ui/look/UiFonts.h"
#include "ui/look/UiPalette.h"
#include "ui/menus/TamStateMenu.h"

#include <gtest/gtest.h>

namespace
{
using RealWindow::pump;
using TamDialog::TamStateMenu;
using WidgetTest::near;

const char* const captions[]{"Copy A to B", "Copy state", "Paste state", "Reset to default"};

BarButton& rowOf (juce::Component& menu, int index)
{
    auto* row = dynamic_cast<BarButton*> (menu.getChildComponent (index));
    EXPECT_NE (row, nullptr) << "row " << index;
    return *row;
}

std::unique_ptr<TamStateMenu> makeMenu (bool canPaste, std::array<TamStateMenu::Action, 4> actions = {})
{
    return std::make_unique<TamStateMenu> (captions[0], canPaste, actions[0], actions[1], actions[2], actions[3]);
}

bool sameCorners (const CornerSpec& a, const CornerSpec& b)
{
    return juce::exactlyEqual (a.radius, b.radius) && a.topLeft == b.topLeft && a.topRight == b.topRight &&
           a.bottomLeft == b.bottomLeft && a.bottomRight == b.bottomRight;
}
} // namespace

TEST (StateMenu, holdsFourFullWidthRowsInOrderWithTheirCaptions)
{
    for (const auto* title : {"Copy A to B", "Copy B to A"})
    {
        SCOPED_TRACE (title);
        TamStateMenu menu (title, true, {}, {}, {}, {});
        EXPECT_EQ (menu.getBounds(), juce::Rectangle<int> (0, 0, 160, 128));
        EXPECT_FALSE (menu.isOpaque());
        ASSERT_EQ (menu.getNumChildComponents(), 4);

        for (int i = 0; i < 4; ++i)
        {
            auto& row = rowOf (menu, i);
            EXPECT_EQ (row.getButtonText(), i == 0 ? juce::String (title) : juce::String (captions[i]));
            EXPECT_EQ (row.getBounds(), juce::Rectangle<int> (0, 32 * i, 160, 32));
            EXPECT_EQ (row.getTextArea(), juce::Rectangle<int> (16, 0, 128, 32)) << "inset 16 on each side";
            EXPECT_TRUE (row.isVisible());
            EXPECT_FALSE (row.getWantsKeyboardFocus()) << "a focused row would click on Return or Space";
        }
    }
}

TEST (StateMenu, roundsOnlyTheMenusOuterCorners)
{
    const auto menu = makeMenu (true);
    const CornerSpec expected[]{{12.0f, true, true, false, false},
                                {12.0f, false, false, false, false},
                                {12.0f, false, false, false, false},
                                {12.0f, false, false, true, true}};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE (sameCorners (rowOf (*menu, i).getCorners(), expected[i])) << "row " << i;

    // Clear at the menu's four corners, square where the rows meet.
    const auto image = WidgetTest::paint (*menu);
    for (const auto& corner : {juce::Point<int> (0, 0), {159, 0}, {0, 127}, {159, 127}})
        EXPECT_EQ (image.getPixelAt (corner.x, corner.y).getAlpha(), 0) << corner.toString();
    for (const auto& edge : {juce::Point<int> (0, 31), {159, 32}, {0, 64}, {159, 95}})
        EXPECT_TRUE (near (image.getPixelAt (edge.x, edge.y), UiPalette::toggleFill)) << edge.toString();
}

TEST (StateMenu, thePasteRowWorksOnlyWithSomethingToPaste)
{
    for (const auto canPaste : {false, true})
    {
        SCOPED_TRACE (canPaste ? "can paste" : "nothing to paste");
        const auto menu = makeMenu (canPaste);
        const auto image = WidgetTest::paint (*menu);

        for (int i = 0; i < 4; ++i)
        {
            const auto enabled = i != 2 || canPaste;
            EXPECT_EQ (rowOf (*menu, i).isEnabled(), enabled) << "row " << i;

            // Light text on the enabled rows; the disabled one is greyed out in dark text.
            const juce::Rectangle<int> text (16, 32 * i + 6, 128, 20);
            EXPECT_EQ (WidgetTest::countOf (image, text, UiPalette::textCream) > 20, enabled) << "row " << i;
            EXPECT_EQ (WidgetTest::countOf (image, text, UiPalette::backgroundDark) > 20, !enabled) << "row " << i;
        }
    }
}

TEST (StateMenu, rowsTakeWhatHeightIsLeftWhenTheMenuIsShorter)
{
    const auto menu = makeMenu (true);
    menu->setSize (160, 80);
    const int heights[]{32, 32, 16, 0};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (rowOf (*menu, i).getHeight(), heights[i]) << "row " << i;
}

TEST (StateMenu, aRowOutsideAnyCalloutStillRunsItsAction)
{
    int ran = -1;
    const auto menu = makeMenu (true, {[&] { ran = 0; }, [&] { ran = 1; }, [&] { ran = 2; }, [&] { ran = 3; }});
    for (int i = 0; i < 4; ++i)
    {
        rowOf (*menu, i).onClick();
        EXPECT_EQ (ran, i);
    }

    const auto silent = makeMenu (true);
    rowOf (*silent, 0).onClick(); // a row without an action does nothing
}

namespace
{
// The editor's stand-in: its plain background and the A and B buttons where the header has
// them, in a window of its own.
struct Backdrop : juce::Component
{
    Backdrop()
    {
        for (auto* slot : {&slotA, &slotB})
        {
            addAndMakeVisible (*slot);
            slot->setToggleStyle();
            slot->setWantsKeyboardFocus (false);
        }
        slotA.setSelected (true);
        slotA.setBounds (566, 15, 34, 34);
        slotB.setBounds (606, 15, 34, 34);
        setSize (800, 480);
    }

    void paint (juce::Graphics& g) override { g.drawImage (background, getLocalBounds().toFloat()); }

    juce::Image background = decodeEmbeddedImage ("QUARN_BG_png");
    BarButton slotA{"A", UiFonts::medium (18.0f)};
    BarButton slotB{"B", UiFonts::medium (18.0f)};
};

struct StateMenuWindow : ::testing::Test
{
    void SetUp() override
    {
        if (!RealWindow::hasDisplay())
            GTEST_SKIP() << "no display";

        // Once a test has stopped this process's message loop, nothing posted is delivered any
        // more, and call-out boxes never close: these tests need a process of their own then.
        if (juce::MessageManager::getInstance()->hasStopMessageBeenSent())
            GTEST_SKIP() << "the message loop was stopped by an earlier test; run on its own";

        RealWindow::ignoreXErrors();

        focusTaker.setWantsKeyboardFocus (true);
        backdrop.addAndMakeVisible (focusTaker);
        focusTaker.setBounds (0, 460, 20, 20);
        backdrop.addToDesktop (0);
        backdrop.setVisible (true);

        // A call-out box closes itself while its process is not the active one: the window must
        // have the system's focus first.
        for (int i = 0; i < 100 && !focusTaker.hasKeyboardFocus (false); ++i)
        {
            focusTaker.grabKeyboardFocus();
            pump (10);
        }
        ASSERT_TRUE (backdrop.isShowing());
        ASSERT_TRUE (focusTaker.hasKeyboardFocus (false));
    }

    void TearDown() override
    {
        if (callout != nullptr)
            callout->setLookAndFeel (nullptr);
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        pump (20);
    }

    // Slot A's menu, opened as the editor opens it: in a call-out box on the window, pointing
    // at the A button's bounds moved up by 12, with no arrow and the transparent look.
    void open (bool canPaste, std::array<TamStateMenu::Action, 4> actions)
    {
        auto& box = juce::CallOutBox::launchAsynchronously (makeMenu (canPaste, std::move (actions)),
                                                            backdrop.slotA.getBounds().translated (0, -12), &backdrop);
        box.setLookAndFeel (&calloutLook);
        box.setArrowSize (0.0f);
        callout = &box;
        pump (20);
        ASSERT_TRUE (callout != nullptr && callout->isShowing());
    }

    // Records which row ran, and whether its call-out box was still open then.
    void openRecording (bool canPaste)
    {
        std::array<TamStateMenu::Action, 4> actions;
        for (int i = 0; i < 4; ++i)
            actions[(size_t)i] = [this, i]
            {
                ran.push_back (i);
                openWhenRun.push_back (callout != nullptr && callout->isVisible());
            };
        open (canPaste, std::move (actions));
    }

    juce::Component& menu() { return *callout->getChildComponent (0); }

    void clickRow (int index)
    {
        auto& row = rowOf (menu(), index);
        RealWindow::click (backdrop, backdrop.getLocalPoint (&row, row.getLocalBounds().getCentre()).toFloat());
        pump (60);
    }

    void press (const juce::KeyPress& key)
    {
        backdrop.getPeer()->handleKeyPress (key);
        pump (20);
    }

    Backdrop backdrop;
    juce::Component focusTaker;
    TransparentCalloutLaf_Global calloutLook;
    juce::Component::SafePointer<juce::CallOutBox> callout;
    std::vector<int> ran;
    std::vector<bool> openWhenRun;
};
} // namespace

TEST_F (StateMenuWindow, opensBelowTheSlotButtonAtTheMenusSize)
{
    openRecording (true);
    EXPECT_EQ (callout->getParentComponent(), &backdrop);
    EXPECT_EQ (menu().getLocalBounds(), juce::Rectangle<int> (160, 128));

    const auto onWindow = backdrop.getLocalArea (&menu(), menu().getLocalBounds());
    EXPECT_GE (onWindow.getY(), backdrop.slotA.getBottom() - 12) << "below the target area";
    EXPECT_TRUE (backdrop.getLocalBounds().contains (onWindow));
    EXPECT_TRUE (ran.empty());
}

TEST_F (StateMenuWindow, eachRowRunsItsActionThenClosesTheCallout)
{
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE (captions[i]);
        ran.clear();
        openWhenRun.clear();
        openRecording (true);

        clickRow (i);
        EXPECT_EQ (ran, std::vector<int> ({i}));
        EXPECT_EQ (openWhenRun, std::vector<bool> ({true})) << "the action runs before the menu closes";
        EXPECT_TRUE (callout == nullptr) << "the call-out box is gone";
    }
}

TEST_F (StateMenuWindow, aPasteThatFailsClosesTheCalloutAllTheSame)
{
    QuarnAudioProcessor processor (QuarnAudioProcessor::noPresetStore);
    auto clipboard = std::make_unique<StateClipboard>();
    ASSERT_TRUE (clipboard->copyFromSlot (processor.getSlots(), 0));
    processor.getSlots().setSlotPresetPath (1, "User/Kept");

    int pastes = 0;
    bool pasted = true;
    std::array<TamStateMenu::Action, 4> actions;
    actions[2] = [&]
    {
        ++pastes;
        pasted = clipboard->pasteIntoSlot (processor.getSlots(), 1);
    };
    open (clipboard->canPaste(), std::move (actions));
    ASSERT_TRUE (rowOf (menu(), 2).isEnabled());

    clipboard = std::make_unique<StateClipboard>(); // emptied while the menu is open
    clickRow (2);
    EXPECT_EQ (pastes, 1);
    EXPECT_FALSE (pasted);
    EXPECT_EQ (processor.getSlots().getSlotPresetPath (1), "User/Kept");
    EXPECT_TRUE (callout == nullptr);
}

TEST_F (StateMenuWindow, theDisabledPasteRowIgnoresClicksAndAClickOutsideClosesTheMenu)
{
    openRecording (false);

    clickRow (2);
    EXPECT_TRUE (ran.empty());
    EXPECT_TRUE (callout != nullptr && callout->isVisible()) << "the menu stays open";

    RealWindow::click (backdrop, {300.0f, 300.0f});
    pump (60);
    EXPECT_TRUE (ran.empty());
    EXPECT_TRUE (callout == nullptr);
}

TEST_F (StateMenuWindow, returnAndSpaceClickNoRowAndEscapeClosesTheMenu)
{
    openRecording (true);

    press (juce::KeyPress (juce::KeyPress::returnKey));
    press (juce::KeyPress (juce::KeyPress::spaceKey));
    EXPECT_TRUE (ran.empty());
    EXPECT_TRUE (callout != nullptr && callout->isVisible());

    press (juce::KeyPress (juce::KeyPress::escapeKey));
    pump (40);
    EXPECT_TRUE (ran.empty());
    EXPECT_TRUE (callout == nullptr) << "Escape reaches the call-out box";
}

// Writes screenshots/slot-menu.png: slot A's menu open under the A button, the pointer on
// "Copy state", over the plain background, at twice the size; and slot-menu-no-paste.png, the
// same with nothing to paste.
TEST_F (StateMenuWindow, screenshotsOfTheMenuOverTheWindow)
{
    ScopedUiTestClock clock (1000);

    for (const auto canPaste : {true, false})
    {
        SCOPED_TRACE (canPaste ? "can paste" : "nothing to paste");
        openRecording (canPaste);

        auto& hovered = rowOf (menu(), 1);
        hovered.mouseEnter (WidgetTest::mouse (hovered));
        WidgetTest::tick (200);
        pump (20);

        const auto shot = backdrop.createComponentSnapshot (backdrop.getLocalBounds(), true, 2.0f);
        const juce::File folder (QUARN_SCREENSHOT_DIR);
        folder.createDirectory();
        const auto file = folder.getChildFile (canPaste ? "slot-menu.png" : "slot-menu-no-paste.png");
        file.deleteFile();
        juce::FileOutputStream out (file);
        EXPECT_TRUE (out.openedOk() && juce::PNGImageFormat().writeImageToStream (shot, out));

        // The rows at rest and the hovered one, as drawn in the window.
        const auto at = [&] (int row, int x) -> juce::Colour
        {
            const auto p = backdrop.getLocalPoint (&menu(), juce::Point<int> (x, 32 * row + 3)) * 2;
            return shot.getPixelAt (p.x, p.y);
        };
        EXPECT_TRUE (near (at (0, 150), UiPalette::toggleFill));
        EXPECT_TRUE (near (at (1, 150), UiPalette::panelGrey));
        EXPECT_TRUE (near (at (2, 150), UiPalette::toggleFill));
        EXPECT_TRUE (near (at (3, 150), UiPalette::toggleFill));

        callout->dismiss();
        pump (60);
        ASSERT_TRUE (callout == nullptr);
    }
}
