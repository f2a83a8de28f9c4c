// The preset browser: its rows and their order, folders that collapse and stay so while the
// editor lives, the block on reopening it at once, the delete row, applying a preset, its size,
// pictures of it over the window, and its call-out box outliving the editor. test.sh runs these
// once more under AddressSanitizer.
#include "EditorTestSupport.h"

#include "UiTestClock.h"
#include "parameters/ParameterIds.h"
#include "ui/browser/PresetCalloutContent.h"
#include "ui/dialogs/ConfirmContent.h"
#include "ui/dialogs/EmbeddedDialogHost.h"
#include "ui/editor/PresetBrowserRows.h"

namespace
{
using EditorTest::EditorFixture;
using EditorTest::pump;
using TamDialog::PresetCalloutContent;
namespace Kind = PresetMenuEntryKind;

// "FACTORY", "  Default", ...: a header by its label, a preset by its name indented, the line and
// the actions by what they say.
juce::StringArray describe (const std::vector<PresetMenuEntry>& rows)
{
    // Each row becomes one line: a header by its label, a preset indented with " *" when current,
    // and the other kinds by a fixed word. Any other kind gives "?", so an unknown row shows up in
    // a failed comparison instead of vanishing.
    juce::StringArray lines;
    for (const auto& row : rows)
    {
        switch (row.kind)
        {
        case Kind::folderHeader:
            lines.add (row.name);
            break;
        case Kind::preset:
            lines.add ("  " + row.name + (row.isCurrent ? " *" : ""));
            break;
        case Kind::separator:
            lines.add ("--");
            break;
        case Kind::saveRow:
            lines.add ("save");
            break;
        case Kind::deleteRow:
            lines.add ("delete");
            break;
        default:
            lines.add ("?");
            break;
        }
    }
    return lines;
}

std::vector<PresetMenuEntry> rowsFor (const juce::StringArray& listed, const juce::String& current)
{
    // Chains the list, the folder grouping and the row builder, so rows can be checked without a
    // preset store or an editor.
    return PresetBrowserRows::make (PresetMenu::groupPresetsByFolder (PresetMenu::makePresetList (listed)), current);
}

// Opens the editor in a real window when there is a display. Most of these tests skip themselves
// without one.
struct PresetBrowser : EditorFixture
{
    void SetUp() override
    {
        EditorFixture::SetUp();
        open();
        settle();
    }

    void TearDown() override
    {
        // The editor is closed first; the wait that follows covers the box it leaves behind.
        close();
        // The call-out box goes with the message its dismiss posts: none is left for the next test.
        RealWindow::pumpUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; },
                               2000);
    }

    // The file sets only inGainDb, 1 dB by default. refreshPresetList is called afterwards so the
    // editor's list includes the new file.
    void writePreset (const juce::String& path, float inGainDb = 1.0f)
    {
        EditorTest::writePresetFile (*processor->getPresetStore(), path, {{ParameterIds::inGainDb, inGainDb}});
        editor->refreshPresetList();
    }

    juce::String activePath()
    {
        // This is the path stored for whichever slot is active now, so it follows slot switches.
        return processor->getSlots().getSlotPresetPath (processor->getSlots().getActiveSlot());
    }

    // Returns null once the call-out box has gone, which is what waitUntilClosed polls for.
    juce::CallOutBox* box() { return editor->presetCallout.getComponent(); }

    PresetCalloutContent* content()
    {
        // Only the box's direct children are searched. The result is null while no box is open.
        if (auto* b = box())
            for (auto* child : b->getChildren())
                if (auto* found = dynamic_cast<PresetCalloutContent*> (child))
                    return found;
        return nullptr;
    }

    // Opens the browser and lets its fade and posted placing run.
    PresetCalloutContent& openBrowser()
    {
        editor->togglePresetBrowser();
        finishFade();
        // A throw is used instead of ASSERT, because gtest's ASSERT macros can only return from a
        // function returning void.
        if (content() == nullptr)
            throw std::runtime_error ("the browser did not open");
        return *content();
    }

    void finishFade()
    {
        if (auto* b = box())
            juce::Desktop::getInstance().getAnimator().cancelAnimation (b, true);
        RealWindow::settle();
    }

    // Closes it as the framework does and waits until the box is gone.
    void waitUntilClosed()
    {
        // EXPECT rather than ASSERT, so a box that lingers past 3000 ms is reported and the test
        // still goes on.
        EXPECT_TRUE (RealWindow::pumpUntil ([this] { return box() == nullptr; }, 3000));
    }

    static int rowIndex (const PresetCalloutContent& c, int kind, const juce::String& text)
    {
        const auto& rows = c.getVisibleRows();
        // Returns the first visible row of that kind whose name or path matches, or the first of
        // that kind when text is empty. It returns -1 when nothing matches. A header matches by
        // label, as "FACTORY", or by path, as "Factory".
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].kind == kind && (text.isEmpty() || rows[i].name == text || rows[i].path == text))
                return (int)i;
        return -1;
    }

    static juce::MouseEvent anyClick (juce::Component& on)
    {
        // A synthetic click at the origin with a click count of one. listBoxItemClicked only needs
        // some event, not a position.
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        return juce::MouseEvent (source, {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &on, &on, juce::Time::getCurrentTime(),
                                 {}, juce::Time::getCurrentTime(), 1, false);
    }

    // Calls the list's click handler directly, bypassing hit-testing and the window.
    void clickRow (PresetCalloutContent& c, int row) { c.listBoxItemClicked (row, anyClick (c)); }

    void toggle (PresetCalloutContent& c, const juce::String& header)
    {
        const auto row = rowIndex (c, Kind::folderHeader, header);
        // ASSERT is allowed here because toggle returns void. A missing header ends the test at
        // this point.
        ASSERT_GE (row, 0) << header;
        clickRow (c, row);
    }
};
} // namespace

TEST (PresetBrowserRowsTest, factoryFirstThenOtherFoldersThenUserThenLoosePresetsThenTheActions)
{
    // The input is deliberately unsorted and mixes case in the folder names. USER/Hidden does not
    // appear anywhere in the expected rows.
    const auto rows = rowsFor ({"Factory/Zeta", "Factory/Default", "Factory/alpha", "Drums/Kick 10", "Drums/Kick 2",
                                "bass/Sub", "User/Preset 2", "User/Sub/Bass", "USER/Hidden", "Loose 10", "Loose 2"},
                               "User/Preset 2");

    // The order runs Factory, then the other folders by case-insensitive name (bass before Drums),
    // then the user section and then the loose presets, so Loose 2 and Loose 10 sit under USER
    // PRESETS. Numbers sort by value, so Kick 2 comes before Kick 10, and Default leads the
    // factory list. The separator and the two actions close the list.
    const juce::StringArray expected{"FACTORY",   "  Default",  "  alpha",   "  Zeta",       "BASS",   "  Sub",
                                     "DRUMS",     "  Kick 2",   "  Kick 10", "USER PRESETS", "  Bass", "  Preset 2 *",
                                     "  Loose 2", "  Loose 10", "--",        "save",         "delete"};
    EXPECT_EQ (describe (rows).joinIntoString ("|"), expected.joinIntoString ("|"));

    EXPECT_EQ (rows[0].path, "Factory");
    EXPECT_EQ (rows[1].path, "Factory/Default");
    EXPECT_TRUE (rows[1].isFactory);
    // Index 9 is the USER PRESETS header. Its path, "User Presets", is the key used for its
    // expanded state.
    EXPECT_EQ (rows[9].path, "User Presets");
    EXPECT_EQ (rows[10].path, "User/Sub/Bass") << "labelled by the text after its last slash";
    EXPECT_FALSE (rows[10].isFactory);
}

TEST (PresetBrowserRowsTest, theUserSectionIsAlwaysThereAndTheCheckMarkPrefersTheExactPath)
{
    const struct
    {
        const char* current;
        const char* shown;
    } cases[]{
        {"factory/warm", "FACTORY|  Default|  Warm *|  warm|USER PRESETS|--|save|delete"},
        {"Factory/warm", "FACTORY|  Default|  Warm|  warm *|USER PRESETS|--|save|delete"},
        {"Factory/Warm", "FACTORY|  Default|  Warm *|  warm|USER PRESETS|--|save|delete"},
        {"Factory/Cold", "FACTORY|  Default|  Warm|  warm|USER PRESETS|--|save|delete"},
    };
    for (const auto& c : cases)
        EXPECT_EQ (
            describe (rowsFor ({"Factory/Default", "Factory/Warm", "Factory/warm"}, c.current)).joinIntoString ("|"),
            c.shown)
            << c.current;

    // With an empty listing the rows still hold Default and an empty USER PRESETS header.
    EXPECT_EQ (describe (rowsFor ({}, "Factory/Default")).joinIntoString ("|"),
               "FACTORY|  Default *|USER PRESETS|--|save|delete")
        << "an empty listing still offers Default";
}

TEST (PresetBrowserRowsTest, onlyAFactoryPresetCannotBeDeleted)
{
    const std::vector<std::pair<const char*, bool>> cases{
        {"Factory/Default", false}, {"factory/Warm", false}, {"User/Mine", true}, {"Loose", true}, {"", true},
        {"Factoryish/X", true}};
    for (const auto& [path, deletable] : cases)
        EXPECT_EQ (PresetBrowserRows::canDelete (path), deletable) << path;
}

TEST (PresetBrowserRowsTest, aContentWithoutCallOutBoxClicksItsActionsOnlyWhenEnabled)
{
    for (const auto canDelete : {true, false})
    {
        int chosen = 0, saved = 0, deleted = 0;
        std::vector<std::pair<juce::String, bool>> written;
        // The content is built without a box or an editor. The last callback records each header's
        // key and its new expanded state.
        PresetCalloutContent c (
            rowsFor ({"Factory/Default", "User/Mine"}, "User/Mine"), [&] (const juce::String&) { ++chosen; },
            [&] { ++saved; }, [&] { ++deleted; }, canDelete, {},
            [&] (const juce::String& key, bool expanded) {
                written.push_back ({key, expanded});
            });

        // The seven rows are FACTORY, Default, USER PRESETS, Mine, the separator, save and delete.
        ASSERT_EQ (c.getVisibleRows().size(), 7u);
        // The headers are clicked last, because collapsing them first would hide the presets
        // looked up before them.
        for (const auto& [kind, text] : std::vector<std::pair<int, const char*>>{{Kind::preset, "Factory/Default"},
                                                                                 {Kind::preset, "User/Mine"},
                                                                                 {Kind::separator, ""},
                                                                                 {Kind::saveRow, ""},
                                                                                 {Kind::deleteRow, ""},
                                                                                 {Kind::folderHeader, "FACTORY"},
                                                                                 {Kind::folderHeader, "USER PRESETS"}})
        {
            const auto row = PresetBrowser::rowIndex (c, kind, text);
            ASSERT_GE (row, 0) << text;
            c.listBoxItemClicked (row, PresetBrowser::anyClick (c));
        }

        EXPECT_EQ (chosen, 2);
        EXPECT_EQ (saved, 1);
        // The separator click counts nowhere. The delete row counts only when it was built
        // enabled.
        EXPECT_EQ (deleted, canDelete ? 1 : 0) << "the disabled delete row calls nothing";
        ASSERT_EQ (written.size(), 2u) << "both headers were clicked";
        EXPECT_EQ (written[0], std::make_pair (juce::String ("Factory"), false));
        EXPECT_EQ (written[1], std::make_pair (juce::String ("User Presets"), false));
        // Both sections are collapsed, so only the headers and the action rows remain.
        EXPECT_EQ (describe (c.getVisibleRows()).joinIntoString ("|"), "FACTORY|USER PRESETS|--|save|delete");
    }
}

TEST (PresetBrowserRowsTest, theHoverFollowsTheMouseOverTheListOnly)
{
    PresetCalloutContent c (rowsFor ({"Factory/Default", "User/Mine"}, ""), {}, {}, {}, true, {}, {});
    // Seven rows fill the list without scrolling, so each row index maps directly to a position.
    c.setSize (366, PresetCalloutContent::heightForRows (7));
    auto& list = c.getList();
    const auto at = [&] (float x, float y)
    { return PresetBrowser::anyClick (list).withNewPosition (juce::Point<float> (x, y)); };

    // Rows are 28 pixels high: y = 1 gives row 0, y = 29 gives row 1, and 6 * 28 + 27 = 195 gives
    // the last row, 6. x = -1, x = 358 and y = -2 give -1, so x = 358 is already off the list
    // although the content is 366 wide.
    const std::vector<std::tuple<float, float, int>> cases{
        {10.0f, 1.0f, 0},   {10.0f, 29.0f, 1},   {300.0f, 6 * 28.0f + 27.0f, 6},
        {-1.0f, 29.0f, -1}, {358.0f, 29.0f, -1}, {10.0f, -2.0f, -1}};
    for (const auto& [x, y, row] : cases)
    {
        list.updateHoveredRow (at (x, y));
        EXPECT_EQ (list.getHoveredRow(), row) << x << ", " << y;
    }

    list.updateHoveredRow (at (10.0f, 29.0f));
    // Leaving the list clears the hover whatever row it was on.
    list.mouseExit (at (10.0f, 500.0f));
    EXPECT_EQ (list.getHoveredRow(), -1);
}

TEST (PresetBrowserRowsTest, theDeleteRowIsDrawnDarkWhenItCannotDeleteAndTheCurrentPresetOnDark)
{
    const auto brightPixels = [] (PresetCalloutContent& c, int row)
    {
        // Draws one row into a clear 346 by 28 image. It counts the bright, nearly opaque pixels
        // as text and samples (180, 4) as the background.
        juce::Image image (juce::Image::ARGB, 346, 28, true);
        {
            juce::Graphics g (image);
            c.paintListBoxItem (row, g, image.getWidth(), image.getHeight(), false);
        }
        int bright = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                bright += image.getPixelAt (x, y).getBrightness() > 0.8f && image.getPixelAt (x, y).getAlpha() > 200;
        return std::make_pair (bright, image.getPixelAt (180, 4));
    };

    for (const auto canDelete : {true, false})
    {
        PresetCalloutContent c (rowsFor ({"Factory/Default", "User/Mine"}, "User/Mine"), {}, {}, {}, canDelete, {}, {});
        const auto [deleteText, deleteBackground] = brightPixels (c, PresetBrowser::rowIndex (c, Kind::deleteRow, {}));
        // A deletable row draws its text in white; a disabled one draws no more than 50 bright
        // pixels. Either way its background stays transparent.
        EXPECT_EQ (deleteText > 50, canDelete) << "white only while it can delete";
        EXPECT_EQ (deleteBackground.getAlpha(), 0);

        const auto [currentText, currentBackground] =
            brightPixels (c, PresetBrowser::rowIndex (c, Kind::preset, "User/Mine"));
        EXPECT_GT (currentText, 50) << "its name and check mark in white";
        // Only the current preset's row has an opaque background; the other preset row stays
        // transparent.
        EXPECT_EQ (currentBackground, juce::Colour (0xff1c1c1c));
        EXPECT_EQ (brightPixels (c, PresetBrowser::rowIndex (c, Kind::preset, "Factory/Default")).second.getAlpha(), 0);
    }
}

TEST_F (PresetBrowser, listsThePresetStoreByFolderAndChecksTheActivePreset)
{
    EDITOR_NEEDS_WINDOW();
    writePreset ("Bass/Sub 10");
    writePreset ("Bass/Sub 2");
    writePreset ("User/Mine");
    writePreset ("Loose");
    editor->applyPreset ("Bass/Sub 2");
    settle();

    auto& c = openBrowser();
    const auto lines = describe (c.getVisibleRows());
    // The total reads as the factory header and 15 factory presets, the three BASS rows, the USER
    // PRESETS header with Mine and Loose, and the three closing rows.
    ASSERT_EQ (lines.size(), 1 + 15 + 3 + 1 + 2 + 3);
    EXPECT_EQ (lines[0], "FACTORY");
    EXPECT_EQ (lines[1], "  Default");
    EXPECT_EQ (lines.joinIntoString ("|").fromFirstOccurrenceOf ("BASS", true, false),
               "BASS|  Sub 2 *|  Sub 10|USER PRESETS|  Mine|  Loose|--|save|delete");
    EXPECT_TRUE (c.canDelete());

    // The previous button, the display and the next button all hold the hover lock while the
    // browser is open.
    for (auto* button : {&editor->prevPresetButton, &editor->presetDisplay, &editor->nextPresetButton})
        EXPECT_TRUE ((bool)button->getProperties()["menuHoverLock"]) << "the header stays lit while it is open";
}

TEST_F (PresetBrowser, anOpenBrowserFollowsASlotSwitchAndLoadsIntoTheSlotItShows)
{
    EDITOR_NEEDS_WINDOW();
    writePreset ("User/Mine", 4.0f);
    writePreset ("User/Other", 6.0f);
    auto& slots = processor->getSlots();
    // Slot B gets Default and slot A gets Mine. Each switch is settled before applyPreset, so each
    // preset lands in the intended slot.
    slots.switchToSlotB();
    settle();
    editor->applyPreset ("Factory/Default");
    slots.switchToSlotA();
    settle();
    editor->applyPreset ("User/Mine");
    settle();

    auto& c = openBrowser();
    const auto checked = [&c]
    {
        juce::StringArray paths;
        for (const auto& row : c.getVisibleRows())
            if (row.isCurrent)
                paths.add (row.path);
        return paths;
    };
    ASSERT_EQ (checked(), juce::StringArray ("User/Mine"));
    ASSERT_TRUE (c.canDelete());

    // The slot switch shortcut with the browser open.
    editor->keyPressed (juce::KeyPress ('a', {}, 'a'));
    settle();
    ASSERT_FALSE (slots.isStateA());
    ASSERT_EQ (content(), &c) << "still open";
    EXPECT_EQ (checked(), juce::StringArray ("Factory/Default"));
    EXPECT_FALSE (c.canDelete());
    EXPECT_EQ (c.getList().getSelectedRow(), rowIndex (c, Kind::preset, "Factory/Default"));

    // The row is clicked while B is shown, so the preset loads into slot 1 and slot 0 keeps Mine.
    clickRow (c, rowIndex (c, Kind::preset, "User/Other"));
    waitUntilClosed();
    EXPECT_EQ (slots.getSlotPresetPath (1), "User/Other");
    EXPECT_EQ (slots.getSlotPresetPath (0), "User/Mine") << "the slot the list no longer shows keeps its preset";
}

TEST_F (PresetBrowser, theDeleteRowIsEnabledOnlyForAUserPreset)
{
    EDITOR_NEEDS_WINDOW();
    writePreset ("User/Mine");

    for (const auto& [path, deletable] : {std::pair<const char*, bool>{"Factory/Default", false}, {"User/Mine", true}})
    {
        editor->applyPreset (path);
        settle();
        ASSERT_EQ (activePath(), path);

        auto& c = openBrowser();
        EXPECT_EQ (c.canDelete(), deletable) << path;

        // A click on the delete row closes the browser whether it is enabled or not.
        clickRow (c, rowIndex (c, Kind::deleteRow, {}));
        waitUntilClosed();
        EXPECT_EQ (activePath(), path);
    }
}

TEST_F (PresetBrowser, clickingAPresetMakesItActiveAndClosesTheBrowser)
{
    EDITOR_NEEDS_WINDOW();
    writePreset ("User/Mine", 7.0f);

    auto& c = openBrowser();
    const auto row = rowIndex (c, Kind::preset, "User/Mine");
    ASSERT_GE (row, 0);
    // The row is scrolled into view first, so the computed point below lands on it.
    c.getList().scrollToEnsureRowIsOnscreen (row);

    // A real click through the window, on the middle of the row.
    const auto inContent = juce::Point<int> (c.getWidth() / 2, 4 + row * PresetCalloutContent::rowHeight + 14 -
                                                                   c.getList().getViewport()->getViewPositionY());
    RealWindow::click (*editor, editor->getLocalPoint (&c, inContent).toFloat());

    waitUntilClosed();
    EXPECT_EQ (activePath(), "User/Mine");
    EXPECT_FLOAT_EQ (valueOf (ParameterIds::inGainDb), 7.0f);
    EXPECT_EQ (editor->presetDisplay.getButtonText(), " Mine ");
    // Closing the browser releases the header's hover lock.
    EXPECT_FALSE ((bool)editor->presetDisplay.getProperties()["menuHoverLock"]);
}

TEST_F (PresetBrowser, collapsedFoldersStayCollapsedWhileTheEditorLives)
{
    EDITOR_NEEDS_WINDOW();
    writePreset ("Bass/Sub");
    writePreset ("Loose");

    {
        auto& c = openBrowser();
        // Collapsing USER PRESETS also hides the loose presets, because they belong to that
        // section. BASS keeps its open state.
        toggle (c, "FACTORY");
        toggle (c, "USER PRESETS");
        EXPECT_EQ (describe (c.getVisibleRows()).joinIntoString ("|"), "FACTORY|BASS|  Sub|USER PRESETS|--|save|delete")
            << "the loose presets go with the user section";
        // The collapsed state is written into the editor's map, which is why it outlives the box.
        EXPECT_FALSE (editor->folderExpanded.at ("Factory"));

        toggle (c, "USER PRESETS");
        EXPECT_EQ (describe (c.getVisibleRows()).joinIntoString ("|"),
                   "FACTORY|BASS|  Sub|USER PRESETS|  Loose|--|save|delete");
        box()->dismiss();
        waitUntilClosed();
    }

    // The preset is written while the browser is closed, and its folder has no entry in the map
    // yet.
    writePreset ("Drums/Kick");

    auto& c = openBrowser();
    EXPECT_EQ (describe (c.getVisibleRows()).joinIntoString ("|"),
               "FACTORY|BASS|  Sub|DRUMS|  Kick|USER PRESETS|  Loose|--|save|delete")
        << "the factory folder is still collapsed; a folder seen for the first time is open";
}

TEST_F (PresetBrowser, theToggleCannotReopenTheBrowserWithin220Milliseconds)
{
    EDITOR_NEEDS_WINDOW();
    // The UI clock starts at a fixed time, so only the advances below move it.
    ScopedUiTestClock uiClock (500000);

    editor->togglePresetBrowser();
    ASSERT_NE (box(), nullptr);
    editor->togglePresetBrowser();
    waitUntilClosed();

    // 219 ms after closing, a toggle is refused. One more millisecond reaches 220 ms and the next
    // toggle opens the box at once, without a settle.
    ScopedUiTestClock::advance (219);
    editor->togglePresetBrowser();
    RealWindow::settle();
    EXPECT_EQ (box(), nullptr) << "pressed again within 220 ms it stays closed";

    ScopedUiTestClock::advance (1);
    editor->togglePresetBrowser();
    EXPECT_NE (box(), nullptr);
}

TEST_F (PresetBrowser, atMostFourteenRowsShowAndTheCurrentPresetOpensAsTheSecond)
{
    EDITOR_NEEDS_WINDOW();
    writePreset ("User/Mine");
    // Thirteen user presets and the factory set give far more than fourteen rows, so the list has
    // to scroll.
    for (int i = 1; i <= 12; ++i)
        writePreset ("User/Other " + juce::String (i));
    editor->applyPreset ("User/Mine");
    settle();

    auto& c = openBrowser();
    // The height of 400 is 14 rows of 28 plus 8; the collapsed box below is 5 * 28 + 8.
    const juce::Rectangle<int> expected (172, 55, 366, 400);
    EXPECT_EQ (box()->getBounds(), expected);
    EXPECT_EQ (c.getBounds(), juce::Rectangle<int> (0, 0, 366, 400));

    const auto current = rowIndex (c, Kind::preset, "User/Mine");
    ASSERT_GT (current, 14);
    // The view is scrolled by one row less than the current row's index, so the current preset
    // opens as the second visible row.
    EXPECT_EQ (c.getList().getViewport()->getViewPositionY(), (current - 1) * PresetCalloutContent::rowHeight);
    EXPECT_TRUE (c.getList().isRowSelected (current));

    // Fewest rows: both sections collapsed. The box shrinks under the same top-left corner and
    // the header clicked last is scrolled to the top.
    toggle (c, "FACTORY");
    toggle (c, "USER PRESETS");
    RealWindow::settle();
    EXPECT_EQ (box()->getBounds(), juce::Rectangle<int> (172, 55, 366, 5 * 28 + 8));

    toggle (c, "FACTORY");
    RealWindow::settle();
    // Twenty rows: FACTORY and its 15 presets, the collapsed USER PRESETS header, and the three
    // closing rows.
    ASSERT_EQ (c.getVisibleRows().size(), 20u);
    EXPECT_EQ (box()->getBounds(), expected);
    EXPECT_EQ (c.getList().getViewport()->getViewPositionY(), 0) << "the FACTORY header at the top";
}

TEST_F (PresetBrowser, itsCallOutBoxOutlivesTheEditorSafely)
{
    EDITOR_NEEDS_WINDOW();
    writePreset ("User/Mine");
    const auto before = activePath();

    auto& c = openBrowser();
    toggle (c, "USER PRESETS");
    // The toggle reaches the editor's map while the editor still exists.
    EXPECT_FALSE (editor->folderExpanded.at ("User Presets")) << "written back while the editor lives";
    juce::Component::SafePointer<PresetCalloutContent> orphan (&c);

    // The window closes with the browser open: its box waits for the dismiss the editor posted.
    processor->editorBeingDeleted (editor.get());
    // The box survives the editor until the dismiss message the editor posted gets pumped.
    editor.reset();
    ASSERT_NE (orphan, nullptr);

    // Anything the orphaned list still does reaches no editor.
    toggle (*orphan, "FACTORY");
    // The orphaned content still keeps its own expanded state, which is no longer written to any
    // editor.
    EXPECT_FALSE (orphan->getExpandedFolders().at ("Factory"));
    // The null check is repeated before each click, because any click may end the box and the
    // content with it.
    for (const auto kind : {Kind::preset, Kind::saveRow, Kind::deleteRow})
        if (orphan != nullptr)
            clickRow (*orphan, rowIndex (*orphan, kind, {}));

    EXPECT_TRUE (RealWindow::pumpUntil ([&] { return orphan == nullptr; }, 3000));
    // No orphaned click changed the active slot's preset.
    EXPECT_EQ (activePath(), before);

    // A new editor starts with every folder open.
    open();
    // A fresh editor starts with an empty map, so every folder opens expanded.
    EXPECT_TRUE (editor->folderExpanded.empty());
}

TEST_F (PresetBrowser, screenshotsWithFoldersOpenAndCollapsed)
{
    EDITOR_NEEDS_WINDOW();
    writePreset ("Bass/Sub 2");
    writePreset ("User/Mine");
    writePreset ("Loose");
    editor->applyPreset ("Factory/Default");
    settle();

    const auto write = [this] (const char* name)
    {
        finishFade();
        const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
        EditorTest::writeScreenshot (image, name);

        // The browser's grey panel covers the window under the header.
        EXPECT_EQ (image.getPixelAt (450, 120).getRed(), image.getPixelAt (450, 120).getGreen()) << name;
    };

    auto& c = openBrowser();
    // y = 4 + 2.5 * 28 is the middle of row 2, so that row is drawn hovered in the first picture.
    c.getList().updateHoveredRow (anyClick (c).withNewPosition (juce::Point<float> (100.0f, 4.0f + 2.5f * 28.0f)));
    write ("browser-folders-open");

    toggle (c, "FACTORY");
    toggle (c, "BASS");
    write ("browser-folders-collapsed");
}

// Another instance saves and deletes presets while this browser is closed, then deletes one
// while it is open: the browser opens on what is on disk, and the preset that went is named
// instead of loading another in its place.
TEST_F (PresetBrowser, showsWhatAnotherInstanceSavedOrDeletedAndNamesAPresetThatWent)
{
    EDITOR_NEEDS_WINDOW();
    // All three presets share inGainDb 2. The -4 set below marks the active one as modified.
    for (const auto* path : {"User/Kept", "User/Old", "User/Goes Later"})
        writePreset (path, 2.0f);
    editor->applyPreset ("User/Kept");
    set (ParameterIds::inGainDb, -4.0f);
    settle();

    // The files are changed straight on disk, as another instance would change them, and
    // refreshPresetList is not called. The browser must therefore read the folder when it opens.
    auto& other = *processor->getPresetStore();
    juce::File (other.resolvePresetPath ("User/Old")).deleteFile();
    EditorTest::writePresetFile (other, "User/New", {{ParameterIds::inGainDb, 9.0f}});

    auto& c = openBrowser();
    EXPECT_GE (rowIndex (c, Kind::preset, "User/New"), 0) << "saved elsewhere while the browser was closed";
    EXPECT_LT (rowIndex (c, Kind::preset, "User/Old"), 0) << "deleted elsewhere while the browser was closed";

    const auto row = rowIndex (c, Kind::preset, "User/Goes Later");
    ASSERT_GE (row, 0);
    // This file goes while the browser is open, after its row was found.
    juce::File (other.resolvePresetPath ("User/Goes Later")).deleteFile();
    const auto displayBefore = editor->presetDisplay.getButtonText();
    clickRow (c, row);
    waitUntilClosed();

    auto* host = dynamic_cast<TamDialog::EmbeddedDialogHost*> (editor->dialogs.getTopDialog());
    auto* notice = host != nullptr ? dynamic_cast<TamDialog::ConfirmContent*> (host->getContent()) : nullptr;
    ASSERT_NE (notice, nullptr);
    EXPECT_EQ (notice->titleLabel.getText(), "Preset Not Found");
    EXPECT_EQ (notice->messageLabel.getText(),
               "\"Goes Later\" is no longer in the preset folder. It was deleted or renamed elsewhere.");
    // Nothing was loaded in its place: the slot, the modified gain and the display all stay as
    // they were.
    EXPECT_EQ (activePath(), "User/Kept");
    EXPECT_NEAR (valueOf (ParameterIds::inGainDb), -4.0f, 1e-3f);
    EXPECT_EQ (editor->presetDisplay.getButtonText(), displayBefore);
    EXPECT_TRUE (displayBefore.startsWith (" Kept "));
    // The notice is confirmed and the test settles, so no dialog is left when TearDown closes the
    // editor.
    notice->confirmButton.onClick();
    settle();
}
