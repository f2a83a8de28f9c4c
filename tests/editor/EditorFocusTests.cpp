// Keyboard focus in a real window: a value being typed keeps the focus, and stays visible above
// the bypass dimmer, whatever switches the bypass on; a field gets the focus even when its window
// gets the system's focus only after the field asked; keys act on the editor last clicked. One
// test at a time, since windows of parallel tests would take the focus from each other.
#include "EditorTestSupport.h"

#include "UiTestClock.h"
#include "TestSupport.h"
#include "parameters/ParameterIds.h"
#include "ui/common/FocusClaim.h"
#include "ui/controls/InlineEditLabel.h"
#include "ui/controls/InlineInputCapsule.h"
#include "ui/dialogs/EmbeddedDialogHost.h"
#include "ui/dialogs/PresetNameContent.h"

#include <cmath>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

namespace
{
using EditorTest::EditorFixture;
using EditorTest::pump;

struct EditorFocusWindow : EditorFixture
{
    void SetUp() override
    {
        EditorFixture::SetUp();
        EDITOR_NEEDS_WINDOW();
        open();
        ASSERT_TRUE (EditorTest::takeWindowFocus (*editor, focusTaker));
    }

    void TearDown() override
    {
        if (editor != nullptr)
            editor->removeChildComponent (&focusTaker);
        EditorFixture::TearDown();
    }

    // Until the system's focus events have settled: the component has held the focus a while.
    static void holdFocus (juce::Component& c)
    {
        for (int held = 0, i = 0; held < 10 && i < 300; ++i)
        {
            held = c.hasKeyboardFocus (false) ? held + 1 : 0;
            if (held == 0)
                c.grabKeyboardFocus();
            pump (10);
        }
        ASSERT_TRUE (c.hasKeyboardFocus (false));
    }

    void doubleClick (juce::Component& target)
    {
        auto* peer = editor->getPeer();
        const auto at = editor->getLocalArea (&target, target.getLocalBounds()).getCentre().toFloat();
        for (int i = 0; i < 2; ++i)
            for (auto mods : {juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), juce::ModifierKeys()})
                peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, mods,
                                        juce::MouseInputSource::defaultPressure,
                                        juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
        pump (20);
    }

    void type (const juce::String& text)
    {
        for (auto c : text)
            editor->getPeer()->handleKeyPress (juce::KeyPress ((int)c, {}, c));
        pump (20);
    }

    // The Save Preset dialog's name field, or null when the dialog did not open.
    juce::TextEditor* openPresetName()
    {
        editor->showSavePresetDialog();
        pump (20);
        auto* host = dynamic_cast<TamDialog::EmbeddedDialogHost*> (editor->dialogs.getTopDialog());
        auto* content = host != nullptr ? dynamic_cast<TamDialog::PresetNameContent*> (host->getContent()) : nullptr;
        return content != nullptr ? &content->textField : nullptr;
    }

    void bypassFromTheHostsThread()
    {
        std::thread host ([this] { set (ParameterIds::bypassOn, 1.0f); });
        host.join();
        settle();
    }

    juce::Component focusTaker;
};
} // namespace

TEST_F (EditorFocusWindow, bypassSwitchedOnLeavesAHalfTypedKnobValueAlone)
{
    auto& e = *editor;
    click (e.optionsButton);
    ASSERT_TRUE (e.optionsPanel.isVisible());

    doubleClick (e.inputLpfSlider);
    auto* label = e.inputLpfSlider.getInlineLabel();
    ASSERT_NE (label, nullptr);
    auto* field = label->getCurrentTextEditor();
    ASSERT_NE (field, nullptr);
    ASSERT_TRUE (field->hasKeyboardFocus (false));
    type ("1234");

    const auto before = valueOf (ParameterIds::inputLpf);
    bypassFromTheHostsThread();
    ASSERT_TRUE (e.bypassDimmer.isVisible());

    EXPECT_TRUE (field->hasKeyboardFocus (false)) << "the half-typed value keeps the focus";
    EXPECT_EQ (field->getText(), "1234");
    EXPECT_EQ (valueOf (ParameterIds::inputLpf), before) << "nothing committed";
    EXPECT_GT (e.getIndexOfChildComponent (&e.optionsPanel), e.getIndexOfChildComponent (&e.bypassDimmer));
}

TEST_F (EditorFocusWindow, bypassSwitchedOnLeavesAHalfTypedFaderValueAlone)
{
    ScopedUiTestClock uiClock (90000);
    auto& e = *editor;
    click (e.optionsButton);
    ASSERT_TRUE (e.optionsPanel.isVisible());

    doubleClick (e.outGainSlider);
    juce::Component::SafePointer<InlineInputCapsule> capsule (e.outGainSlider.getActiveCapsule());
    ASSERT_TRUE (capsule != nullptr);
    holdFocus (capsule->getEditor());
    type ("-3");
    ASSERT_TRUE (capsule->getEditor().hasKeyboardFocus (false));
    const auto before = valueOf (ParameterIds::outGainDb);

    bypassFromTheHostsThread();
    ASSERT_TRUE (e.bypassDimmer.isVisible());
    ASSERT_TRUE (capsule != nullptr);
    EXPECT_TRUE (capsule->getEditor().hasKeyboardFocus (false)) << "the options panel did not take it";
    EXPECT_EQ (capsule->getEditor().getText(), "-3");
    EXPECT_EQ (valueOf (ParameterIds::outGainDb), before) << "nothing committed";
}

TEST_F (EditorFocusWindow, anOpenValueEntryStaysAboveTheDimmer)
{
    // The entries' fades stand still on the held clock, so an entry stays open however the
    // system's focus events go.
    ScopedUiTestClock uiClock (90000);
    auto& e = *editor;
    doubleClick (e.outGainSlider);
    juce::Component::SafePointer<InlineInputCapsule> capsule (e.outGainSlider.getActiveCapsule());
    ASSERT_TRUE (capsule != nullptr);
    ASSERT_EQ (capsule->getParentComponent(), editor.get());

    bypassFromTheHostsThread();
    ASSERT_TRUE (e.bypassDimmer.isVisible());
    ASSERT_TRUE (capsule != nullptr);
    EXPECT_GT (e.getIndexOfChildComponent (capsule), e.getIndexOfChildComponent (&e.bypassDimmer));

    // The release knob's entry lives inside the knob: the knob comes above the dimmer with it.
    doubleClick (e.releaseSlider);
    ASSERT_NE (e.releaseSlider.getInlineLabel(), nullptr);
    e.refreshZOrder();
    EXPECT_GT (e.getIndexOfChildComponent (&e.releaseSlider), e.getIndexOfChildComponent (&e.bypassDimmer));
    EXPECT_LT (e.getIndexOfChildComponent (&e.releaseSlider), e.getIndexOfChildComponent (&e.prevPresetButton));
}

TEST_F (EditorFocusWindow, bypassAndGritAutomatedWhileANameIsTypedLeaveTheFocusInTheNameField)
{
    ScopedUiTestClock uiClock (90000);
    auto& e = *editor;

    // Inside a host's window, as a plug-in is: the system's focus-in, which may reach the window
    // late, then leaves the focus where it is instead of handing it to the editor.
    juce::Component hostWindow;
    hostWindow.setSize (800, 480);
    e.removeFromDesktop();
    hostWindow.addAndMakeVisible (e);
    hostWindow.addToDesktop (0);
    hostWindow.setVisible (true);
    pump (30);

    const auto slotBBefore = processor->getSlots().getSlotPresetPath (1);
    e.showSavePresetDialog();
    pump (20);
    auto* host = dynamic_cast<TamDialog::EmbeddedDialogHost*> (e.dialogs.getTopDialog());
    ASSERT_NE (host, nullptr);
    auto* content = dynamic_cast<TamDialog::PresetNameContent*> (host->getContent());
    ASSERT_NE (content, nullptr);
    auto& field = content->textField;
    holdFocus (field);
    type ("Ba");

    for (auto on : {1.0f, 0.0f, 1.0f})
    {
        std::thread automation (
            [this, on]
            {
                set (ParameterIds::bypassOn, on);
                set (ParameterIds::grit, on);
            });
        automation.join();
        settle();
        ASSERT_TRUE (field.hasKeyboardFocus (false)) << "automation took the focus";
    }

    // The letters still reach the field, not the shortcuts ("C" would copy A over B).
    type ("C");
    EXPECT_TRUE (field.hasKeyboardFocus (false));
    EXPECT_EQ (field.getText(), "BaC");
    EXPECT_EQ (e.getIndexOfChildComponent (host), e.getNumChildComponents() - 1) << "the dialog stays on top";
    EXPECT_EQ (processor->getSlots().getSlotPresetPath (1), slotBBefore);
    hostWindow.removeChildComponent (&e);
}

TEST_F (EditorFocusWindow, aFieldThatAskedWhileTheWindowHadNoFocusGetsItWhenTheWindowDoes)
{
    ScopedUiTestClock uiClock (90000);
    RealWindow::WindowManagerStandIn windowManager;
    ASSERT_TRUE (windowManager.isReady());
    auto& e = *editor;

    using Opener = std::function<juce::Component*()>;
    const std::vector<std::pair<const char*, Opener>> fields{
        {"the fader's value entry",
         [&]() -> juce::Component*
         {
             doubleClick (e.outGainSlider);
             auto* capsule = e.outGainSlider.getActiveCapsule();
             return capsule != nullptr ? &capsule->getEditor() : nullptr;
         }},
        {"the knob's value entry",
         [&]() -> juce::Component*
         {
             doubleClick (e.releaseSlider);
             auto* label = e.releaseSlider.getInlineLabel();
             return label != nullptr ? label->getCurrentTextEditor() : nullptr;
         }},
        {"the preset name", [&]() -> juce::Component* { return openPresetName(); }},
    };

    for (const auto& [name, openField] : fields)
    {
        SCOPED_TRACE (name);
        // Another application's window has the focus; the editor's own requests come too late.
        juce::Component elsewhere, elsewhereField;
        elsewhere.setBounds (900, 600, 100, 100);
        elsewhere.addToDesktop (0);
        elsewhere.setVisible (true);
        ASSERT_TRUE (EditorTest::takeWindowFocus (elsewhere, elsewhereField));
        windowManager.refuseFocusRequestsOf (*e.getPeer());

        juce::Component::SafePointer<juce::Component> field (openField());
        ASSERT_TRUE (field != nullptr);
        pump (50);
        ASSERT_FALSE (field->hasKeyboardFocus (false)) << "the window got the focus at once";

        windowManager.giveFocusTo (*e.getPeer());
        EXPECT_TRUE (RealWindow::pumpUntil ([&] { return field == nullptr || field->hasKeyboardFocus (false); }, 2000));
        // The window's focus-in may be handled after the field took the focus: it keeps it.
        pump (200);
        ASSERT_TRUE (field != nullptr);
        EXPECT_TRUE (field->hasKeyboardFocus (false));

        type ("7");
        auto* text = dynamic_cast<juce::TextEditor*> (field.getComponent());
        ASSERT_NE (text, nullptr);
        EXPECT_TRUE (text->getText().contains ("7")) << text->getText();

        e.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
        pump (20);
    }
}

TEST_F (EditorFocusWindow, keysActOnTheEditorLastClicked)
{
    RealWindow::WindowManagerStandIn windowManager;
    ASSERT_TRUE (windowManager.isReady());

    auto secondProcessor = std::make_unique<QuarnAudioProcessor>();
    std::unique_ptr<QuarnAudioProcessorEditor> second (
        static_cast<QuarnAudioProcessorEditor*> (secondProcessor->createEditorIfNeeded()));
    ASSERT_NE (second, nullptr);
    second->setTopLeftPosition (0, 500);
    second->addToDesktop (0);
    second->setVisible (true);
    pump (30);
    for (auto* p : {processor.get(), secondProcessor.get()})
        p->setShortcutsEnabled (true);

    const juce::Point<float> emptySpot{330.0f, 420.0f};
    RealWindow::click (*editor, emptySpot);
    pump (20);
    ASSERT_TRUE (editor->hasKeyboardFocus (true));

    // The second window's request for the focus comes after the window manager's: the focus stays
    // recorded in the first editor while the keys arrive at the second window.
    windowManager.refuseFocusRequestsOf (*second->getPeer());
    RealWindow::click (*second, emptySpot);
    pump (20);
    second->getPeer()->handleKeyPress (juce::KeyPress ('B', {}, 'b'));
    pump (20);

    EXPECT_GT (TestSupport::parameterValue (*secondProcessor, ParameterIds::bypassOn), 0.5f)
        << "the editor clicked last";
    EXPECT_LT (valueOf (ParameterIds::bypassOn), 0.5f) << "the editor clicked first";

    secondProcessor->editorBeingDeleted (second.get());
    second.reset();
    pump (5);
}

// The editor embedded in a host's window, as a plug-in's is. With a field open the user goes to
// another window, then comes back through the host window itself (its title bar, its toolbar):
// the system's focus lands on the host's window, never on the editor's. The field must get the
// keys back, Return included; while the other window has the focus it keeps it.
TEST_F (EditorFocusWindow, aFieldOpenWhenTheHostsWindowGetsTheFocusBackGetsTheKeys)
{
    ScopedUiTestClock uiClock (90000);
    RealWindow::WindowManagerStandIn windowManager;
    ASSERT_TRUE (windowManager.isReady());
    auto& e = *editor;

    juce::Component hostWindow, hostField;
    hostWindow.setBounds (40, 40, e.getWidth() + 20, e.getHeight() + 40);
    hostWindow.addToDesktop (0);
    hostWindow.setVisible (true);
    e.removeFromDesktop();
    e.setTopLeftPosition (10, 30);
    e.addToDesktop (0, hostWindow.getWindowHandle());
    e.setVisible (true);
    pump (50);
    juce::Component::unfocusAllComponents();
    ASSERT_TRUE (EditorTest::takeWindowFocus (e, focusTaker));

    struct Field
    {
        const char* name;
        std::function<juce::TextEditor*()> open;
        juce::String typed;
        std::function<bool()> committed;
    };
    const Field fields[]{
        {"the fader's value entry",
         [&]() -> juce::TextEditor*
         {
             doubleClick (e.outGainSlider);
             auto* capsule = e.outGainSlider.getActiveCapsule();
             return capsule != nullptr ? &capsule->getEditor() : nullptr;
         },
         "-7", [&] { return std::abs (valueOf (ParameterIds::outGainDb) + 7.0f) < 0.01f; }},
        {"the preset name", [&] { return openPresetName(); }, "Came Back",
         [&] { return processor->getPresetStore()->getUserFolder().getChildFile ("Came Back.tam").existsAsFile(); }},
    };

    for (const auto& field : fields)
    {
        SCOPED_TRACE (field.name);
        juce::Component::SafePointer<juce::TextEditor> text (field.open());
        ASSERT_TRUE (text != nullptr);
        ASSERT_TRUE (RealWindow::pumpUntil ([&] { return text == nullptr || text->hasKeyboardFocus (false); }, 2000));

        // Past the field's own first claim on the focus, another application's window gets the
        // focus and keeps it.
        pump (FocusClaim::claimMs + 100);
        juce::Component elsewhere;
        elsewhere.setBounds (900, 600, 100, 100);
        elsewhere.addToDesktop (0);
        elsewhere.setVisible (true);
        pump (50);
        windowManager.giveFocusTo (*elsewhere.getPeer());
        pump (300);
        EXPECT_TRUE (elsewhere.getPeer()->isFocused()) << "the editor took the focus from another window";

        // Back through the host's window.
        windowManager.giveFocusTo (*hostWindow.getPeer());
        EXPECT_TRUE (RealWindow::pumpUntil (
            [&] { return text == nullptr || (e.getPeer()->isFocused() && text->hasKeyboardFocus (false)); }, 3000));
        ASSERT_TRUE (text != nullptr);
        EXPECT_TRUE (text->hasKeyboardFocus (false));

        // The name dialog takes only a Return pressed after it has been open a while.
        ScopedUiTestClock::advance (2000);
        text->selectAll();
        type (field.typed);
        e.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
        settle();
        EXPECT_TRUE (field.committed());
        elsewhere.removeFromDesktop();
    }

    e.removeFromDesktop();
}
