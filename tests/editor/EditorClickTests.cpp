// Clicks on the bar buttons, sent through the window as the system sends them: what each one
// changes, the caption and colours it leaves, the gestures a host sees and where the flash goes.
#include "EditorTestSupport.h"

#include "parameters/ParameterIds.h"
#include "ui/look/UiPalette.h"

namespace
{
using EditorTest::EditorFixture;
using EditorTest::GestureCounter;

// These are the ARGB values a BarButton is expected to report for its custom fill, text and hover
// colours.
struct Colours
{
    juce::uint32 fill, text, hover;
};

const Colours neutral{0xff2d2d2d, 0xffffffff, 0xff4c4c4c};
const Colours pink{0xffea7993, 0xffffffff, 0xffe893af};
const Colours inversePink{0xffffffff, 0xffea7993, 0xffeeaec3};
const Colours magenta{0xffd368ac, 0xffffffff, 0xffdc91c2};
const Colours lit{0xffea7993, 0xff2d2d2d, 0xffe88aa1};
const Colours unlit{0xff2d2d2d, 0xff6d6e71, 0x262d2d2d};

::testing::AssertionResult hasColours (const BarButton& b, const Colours& c)
{
    // A match also requires that no hover ring is shown.
    if (b.getCustomFill().getARGB() == c.fill && b.getCustomText().getARGB() == c.text &&
        b.getHoverColour().getARGB() == c.hover && !b.showsHoverRing())
        return ::testing::AssertionSuccess();
    // On failure, the message lists the button's actual colours.
    return ::testing::AssertionFailure() << b.getButtonText() << ": " << b.getCustomFill().toDisplayString (true)
                                         << " / " << b.getCustomText().toDisplayString (true) << " / "
                                         << b.getHoverColour().toDisplayString (true);
}

// The panel that show() opens before a row is clicked; none closes them all.
enum class Panel
{
    none,
    options,
    extra,
    info
};

struct EditorClicks : EditorFixture
{
    void SetUp() override
    {
        EditorFixture::SetUp();
        EDITOR_NEEDS_WINDOW();
        open();
    }

    // Opens only the requested panel and closes the others. The options button and the info panel
    // are changed only when their state differs, because each call flips or notifies. The final
    // pump lets the pending messages run.
    void show (Panel panel)
    {
        auto& e = *editor;
        if ((panel == Panel::options) != e.optionsButton.getToggleState())
            e.optionsButton.setToggleState (panel == Panel::options, juce::sendNotificationSync);
        e.extraPanelVisible = panel == Panel::extra;
        e.updateExtraPanelVisibility();
        if ((panel == Panel::info) != e.infoPanel.isVisible())
            e.toggleInfoPanel();
        EditorTest::pump (5);
    }
};
} // namespace

TEST_F (EditorClicks, eachButtonDoesItsOneThing)
{
    auto& e = *editor;
    auto& exchange = processor->getEditorExchange();
    EditorTest::LinkRecorder links;
    // The list of opened links starts empty, so the manual row must see one link and the website
    // row two.
    EditorTest::LinkRecorder::opened().clear();

    struct Row
    {
        const char* name;
        BarButton& button;
        Panel panel;
        const char* gestureOn; // the parameter a host sees one gesture on, if any
        std::function<void()> check;
    };

    // The rows run in order on one editor, so each check sees everything clicked before it. For
    // example, the website row expects a second link because the manual row opened the first.
    const Row rows[]{
        {"B", e.slotBButton, Panel::none, nullptr,
         [&]
         {
             // Slot B is index 1 and slot A index 0.
             EXPECT_EQ (processor->getSlots().getActiveSlot(), 1);
             EXPECT_TRUE (e.slotBButton.isSelected());
             EXPECT_FALSE (e.slotAButton.isSelected());
         }},
        {"A", e.slotAButton, Panel::none, nullptr,
         [&]
         {
             EXPECT_EQ (processor->getSlots().getActiveSlot(), 0);
             EXPECT_TRUE (e.slotAButton.isSelected());
             EXPECT_FALSE (e.slotBButton.isSelected());
         }},
        {"mode", e.modeButton, Panel::options, ParameterIds::mode,
         [&]
         {
             EXPECT_EQ (valueOf (ParameterIds::mode), 1.0f);
             EXPECT_EQ (e.modeButton.getButtonText(), "VINTAGE");
             EXPECT_TRUE (hasColours (e.modeButton, pink));
             EXPECT_FALSE (e.modeButton.getToggleState());
         }},
        {"limiter", e.safeLimiterButton, Panel::options, ParameterIds::safeLimiterMode,
         [&]
         {
             // A single click from the default takes the limiter to 2, shown as AGGRO.
             EXPECT_EQ (valueOf (ParameterIds::safeLimiterMode), 2.0f);
             EXPECT_EQ (e.safeLimiterButton.getButtonText(), "AGGRO");
             EXPECT_TRUE (hasColours (e.safeLimiterButton, inversePink));
         }},
        {"link", e.linkModeButton, Panel::options, ParameterIds::clampLinkMode,
         [&]
         {
             EXPECT_EQ (valueOf (ParameterIds::clampLinkMode), 1.0f);
             EXPECT_EQ (e.linkModeButton.getButtonText(), "DUAL MONO");
             EXPECT_TRUE (hasColours (e.linkModeButton, pink));
             EXPECT_TRUE (e.linkModeButton.getToggleState());
         }},
        {"clip one", e.clipOneButton, Panel::extra, nullptr,
         [&]
         {
             EXPECT_EQ (exchange.clipShapeOne.load(), 1);
             EXPECT_EQ (e.clipOneButton.getButtonText(), "ONE SOFT");
             EXPECT_TRUE (hasColours (e.clipOneButton, lit));
         }},
        {"clip two", e.clipTwoButton, Panel::extra, nullptr,
         [&]
         {
             EXPECT_EQ (exchange.clipShapeTwo.load(), 1);
             EXPECT_EQ (e.clipTwoButton.getButtonText(), "TWO SOFT");
             EXPECT_TRUE (hasColours (e.clipTwoButton, lit));
         }},
        {"filter type", e.filterTypeButton, Panel::extra, nullptr,
         [&]
         {
             // One click sets input filter type 1, which the button shows as OFF in the unlit
             // colours.
             EXPECT_EQ (exchange.inputFilterType.load(), 1);
             EXPECT_EQ (e.filterTypeButton.getButtonText(), "OFF");
             EXPECT_TRUE (hasColours (e.filterTypeButton, unlit));
         }},
        {"manual", e.manualButton, Panel::info, nullptr,
         [&]
         {
             ASSERT_EQ (EditorTest::LinkRecorder::opened().size(), 1);
             EXPECT_EQ (EditorTest::LinkRecorder::opened()[0], EditorLinks::manualAddress().toString (false));
             EXPECT_TRUE (hasColours (e.manualButton, neutral));
         }},
        {"website", e.websiteButton, Panel::info, nullptr,
         [&]
         {
             ASSERT_EQ (EditorTest::LinkRecorder::opened().size(), 2);
             EXPECT_EQ (EditorTest::LinkRecorder::opened()[1], EditorLinks::websiteAddress().toString (false));
         }},
        {"shortcuts", e.shortcutsButton, Panel::info, nullptr,
         [&]
         {
             // Shortcuts start on, so this one click turns them off.
             EXPECT_FALSE (processor->areShortcutsEnabled());
             EXPECT_EQ (e.shortcutsButton.getButtonText(), "SHORTCUTS");
             EXPECT_TRUE (hasColours (e.shortcutsButton, neutral));
             EXPECT_FALSE (e.shortcutsButton.getToggleState());
         }},
        {"options", e.optionsButton, Panel::none, nullptr,
         [&]
         {
             EXPECT_TRUE (e.optionsPanel.isVisible());
             // While the options panel is open, its button reads "-".
             EXPECT_EQ (e.optionsButton.getButtonText(), "-");
         }},
        {"bypass", e.bypassButton, Panel::none, nullptr, [&] { EXPECT_EQ (valueOf (ParameterIds::bypassOn), 1.0f); }},
    };

    ASSERT_TRUE (processor->areShortcutsEnabled()) << "the switch starts on";
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        show (row.panel);

        // The counters are made after show(), so gestures caused by switching panels are not
        // counted.
        std::vector<std::unique_ptr<GestureCounter>> counters;
        for (const auto* id : trackedParameterIds)
            counters.push_back (std::make_unique<GestureCounter> (parameter (id)));

        click (row.button);
        row.check();

        for (const auto& counter : counters)
        {
            // Only the row's own parameter may see exactly one begin and one end. Every other
            // tracked parameter, and every row with no gesture parameter, must see none.
            const auto expected = row.gestureOn != nullptr && counter->parameter.getParameterID() == row.gestureOn;
            EXPECT_EQ (counter->begins, expected ? 1 : 0) << counter->parameter.getParameterID();
            EXPECT_EQ (counter->ends, expected ? 1 : 0) << counter->parameter.getParameterID();
        }

        // The flash lies over the clicked button, inside the button's own parent.
        EXPECT_EQ (e.clickFlash.getParentComponent(), row.button.getParentComponent());
        EXPECT_EQ (e.clickFlash.getBounds(), row.button.getBounds());
        EXPECT_TRUE (e.clickFlash.isVisible());
        EXPECT_EQ (e.clickFlash.getCorners().radius, row.button.getCorners().radius);
    }
}

TEST_F (EditorClicks, thePresetDisplayShowsNoFlashAndTheOptionButtonsCycle)
{
    auto& e = *editor;
    click (e.presetDisplay);
    EXPECT_EQ (e.clickFlash.getParentComponent(), nullptr) << "the display does not flash";

    show (Panel::options);
    // From the default, four clicks go round the three limiter captions once and then one step
    // further.
    const char* limiter[]{"AGGRO", "OFF", "SAFE", "AGGRO"};
    for (const auto* caption : limiter)
    {
        click (e.safeLimiterButton);
        EXPECT_EQ (e.safeLimiterButton.getButtonText(), caption);
    }
    EXPECT_TRUE (hasColours (e.safeLimiterButton, inversePink));

    const char* modes[]{"VINTAGE", "MODERN", "VINTAGE"};
    for (const auto* caption : modes)
    {
        click (e.modeButton);
        EXPECT_EQ (e.modeButton.getButtonText(), caption);
    }

    show (Panel::extra);
    // The clip shape also cycles through three captions.
    const char* shapes[]{"ONE SOFT", "ONE ROUND", "ONE OFF", "ONE SOFT"};
    for (const auto* caption : shapes)
    {
        click (e.clipOneButton);
        EXPECT_EQ (e.clipOneButton.getButtonText(), caption);
    }
    // These three clicks end on OFF. The extra click below returns the filter to type 0, shown
    // lit.
    const char* filters[]{"OFF", "SV TPT", "OFF"};
    for (const auto* caption : filters)
    {
        click (e.filterTypeButton);
        EXPECT_EQ (e.filterTypeButton.getButtonText(), caption);
    }
    click (e.filterTypeButton);
    EXPECT_TRUE (hasColours (e.filterTypeButton, lit));
    EXPECT_EQ (processor->getEditorExchange().inputFilterType.load(), 0);

    show (Panel::info);
    // Two clicks take the shortcuts switch off and back on, and on is shown in magenta.
    click (e.shortcutsButton);
    click (e.shortcutsButton);
    EXPECT_TRUE (processor->areShortcutsEnabled());
    EXPECT_TRUE (hasColours (e.shortcutsButton, magenta));
}

TEST_F (EditorClicks, characterButtonsSwitchTheirStageAndFlashOverThemselves)
{
    auto& e = *editor;
    const auto buttons = e.characterButtons();
    // These are listed in the order characterButtons() returns its buttons, so index i names
    // button i.
    const char* ids[]{ParameterIds::warm,  ParameterIds::trafo, ParameterIds::tube,
                      ParameterIds::clara, ParameterIds::grit,  ParameterIds::fx};

    for (size_t i = 0; i < buttons.size(); ++i)
    {
        SCOPED_TRACE (ids[i]);
        GestureCounter gestures (parameter (ids[i]));
        click (*buttons[i]);
        EXPECT_EQ (valueOf (ids[i]), 1.0f);
        EXPECT_EQ (gestures.begins, 1);
        // Each character button has its own flash at the same index, rather than sharing
        // clickFlash like the bar buttons.
        EXPECT_TRUE (e.characterFlash[i].isVisible());
        EXPECT_EQ (e.characterFlash[i].getBounds(), buttons[i]->getBounds());
    }
}

TEST_F (EditorClicks, onAMonoLayoutTheLinkButtonReadsMonoAndCannotChange)
{
    // The processor is told the editor is going before it is destroyed. The processor is then
    // prepared again with one channel, and a new editor is opened on that layout.
    processor->editorBeingDeleted (editor.get());
    editor.reset();
    TestSupport::prepare (*processor, 48000.0, 512, 1);
    open();
    settle();

    auto& e = *editor;
    EXPECT_EQ (e.linkModeButton.getButtonText(), "MONO");
    EXPECT_FALSE (e.linkModeButton.isEnabled());

    show (Panel::options);
    GestureCounter gestures (parameter (ParameterIds::clampLinkMode));
    // The handler is called directly because the disabled button takes no real click. This checks
    // that the handler itself makes no change.
    e.buttonClicked (&e.linkModeButton);
    EXPECT_EQ (gestures.changes, 0);
    EXPECT_EQ (e.linkModeButton.getButtonText(), "MONO");
}
