// Keyboard focus in a real window: a value being typed keeps the focus, and stays visible above
// the bypass dimmer, whatever switches the bypass on. One test at a time, since windows of
// parallel tests would take the focus from each other.
#include "EditorTestSupport.h"

#include "UiTestClock.h"
#include "parameters/ParameterIds.h"
#include "ui/controls/InlineEditLabel.h"
#include "ui/controls/InlineInputCapsule.h"
#include "ui/dialogs/EmbeddedDialogHost.h"
#include "ui/dialogs/PresetNameContent.h"

#include <thread>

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
