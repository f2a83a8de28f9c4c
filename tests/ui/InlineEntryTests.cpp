// The value entries in a real window (under Xvfb without a display of one's own): clicks and
// keys go through the window's peer as the system's would, and keyboard focus is real. These
// tests run one at a time, since windows of parallel tests would take the focus from each other.
#include "RealWindow.h"
#include "SliderRig.h"
#include "UiTestClock.h"

#include "ui/controls/InlineEditLabel.h"
#include "ui/controls/InlineInputCapsule.h"

#include <gtest/gtest.h>

namespace
{
using Capsule = juce::Component::SafePointer<InlineInputCapsule>;
using RealWindow::ignoreXErrors;
using RealWindow::pump;

// Each test gets its own editor in a desktop window with a separate focus holder. SetUp opens them
// and the fixture tears them down.
struct InlineEntryWindow : ::testing::Test
{
    void SetUp() override
    {
        // Without a primary display the test is skipped before any window opens.
        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
            GTEST_SKIP() << "no display";
        ignoreXErrors();
        openWindow();
    }

    void openWindow()
    {
        // openWindow is also called mid-test after rig has been reset, so it builds every piece
        // afresh on the same processor.
        rig = std::make_unique<SliderRig::EditorSliders> (processor);
        focusTaker = std::make_unique<juce::Component>();
        focusTaker->setWantsKeyboardFocus (true);
        rig->host.addAndMakeVisible (*focusTaker);
        focusTaker->setBounds (780, 0, 20, 20);
        // Putting the host on the desktop gives it the peer that click, type and press send their
        // events through.
        rig->host.addToDesktop (0);
        rig->host.setVisible (true);

        // The window itself does not take the focus: JUCE gives it the focus when it handles the
        // system's focus-in, which Xlib may hold back until later traffic, and it would take it
        // from an open entry then.
        for (int i = 0; i < 100 && !focusTaker->hasKeyboardFocus (false); ++i)
        {
            // It tries up to 100 times with a 10 ms pump each, about a second, before the
            // assertions below give up.
            focusTaker->grabKeyboardFocus();
            pump (10);
        }
        ASSERT_TRUE (rig->host.isShowing());
        ASSERT_TRUE (focusTaker->hasKeyboardFocus (false));
    }

    // The result is dereferenced, so the id must name a parameter in the processor's tree.
    juce::RangedAudioParameter& parameter (const char* id) { return *processor.tree.getParameter (id); }
    // Converts the normalised value back to the parameter's own units, so a check compares dB or
    // ms directly, e.g. 3.0 after a typed 3.
    float valueOf (const char* id) { return parameter (id).convertFrom0to1 (parameter (id).getValue()); }

    void click (juce::Point<float> at, int times = 1)
    {
        // With times set to 2, two clicks go to the peer back to back, close enough to count as
        // the double click that opens an entry.
        for (int i = 0; i < times; ++i)
            RealWindow::click (*rig->host.getPeer(), at);
        pump (20);
    }

    void type (const juce::String& text)
    {
        // Each character is sent as both the key code and the text character.
        for (auto c : text)
            rig->host.getPeer()->handleKeyPress (juce::KeyPress ((int)c, {}, c));
        pump (20);
    }

    void press (int keyCode)
    {
        // Keys such as return and escape are sent with a key code only and no text character.
        rig->host.getPeer()->handleKeyPress (juce::KeyPress (keyCode));
        pump (20);
    }

    // Lets the capsule's 50 ms fade-out run to its end on the stepped clock.
    void finishFades()
    {
        // The clock is stepped past the 50 ms fade first. The message loop then runs, so the
        // capsule's timer fires and sees the later time.
        ScopedUiTestClock::advance (60);
        pump (60);
    }

    // Declared before rig, which is built on it, so it outlives the sliders and also survives a
    // reset of rig within a test.
    SliderRig::ParameterProcessor processor;
    std::unique_ptr<SliderRig::EditorSliders> rig;
    std::unique_ptr<juce::Component> focusTaker;
    ScopedUiTestClock clock{20000};

    // Centres of the out fader, the release knob and the low-pass knob in the window.
    const juce::Point<float> outFader{237, 396}, releaseKnob{360, 176}, lowPassKnob{720, 252};
};
} // namespace

TEST_F (InlineEntryWindow, returnCommitsTheTypedValueOnceAsOneGesture)
{
    click (outFader, 2);
    Capsule capsule = rig->outGain.getActiveCapsule();
    ASSERT_TRUE (capsule != nullptr);
    EXPECT_TRUE (capsule->getEditor().hasKeyboardFocus (false));

    // The counter starts after the double click, so it counts only what the commit sends.
    SliderRig::GestureCounter gestures (parameter (ParameterIds::outGainDb));
    type ("3");
    press (juce::KeyPress::returnKey);
    EXPECT_FLOAT_EQ (valueOf (ParameterIds::outGainDb), 3.0f);
    EXPECT_EQ (rig->outLabel.getText(), "3.00");
    EXPECT_EQ (rig->outGain.getSwapState(), InteractiveSlider::valueFadingIn);

    // During the fade-out the entry is closed: more keys and clicks do nothing.
    type ("9");
    press (juce::KeyPress::returnKey);
    click ({600, 440});
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);
    EXPECT_EQ (gestures.changes, 1);

    // When the fade-out ends, the capsule is deleted, and the SafePointer turns null.
    finishFades();
    EXPECT_TRUE (capsule == nullptr);
    EXPECT_EQ (rig->outGain.getActiveCapsule(), nullptr);
}

// What a host hears of one parameter, in order: "begin", "value" (a run of changes counts once),
// "end"; and the value at each end.
struct GestureLog : juce::AudioProcessorParameter::Listener
{
    // It listens from construction to destruction, so a log must not outlive its parameter.
    explicit GestureLog (juce::RangedAudioParameter& p)
        : parameter (p)
    {
        parameter.addListener (this);
    }
    ~GestureLog() override { parameter.removeListener (this); }

    void parameterValueChanged (int, float) override
    {
        // A change right after another change adds nothing, so a drag of many steps logs a single
        // "value" between its "begin" and its "end".
        if (events.isEmpty() || events[events.size() - 1] != "value")
            events.add ("value");
    }
    void parameterGestureChanged (int, bool starting) override
    {
        events.add (starting ? "begin" : "end");
        // Each end records the value in the parameter's own units, so a test can tell what each
        // gesture left behind.
        if (!starting)
            valuesAtEnd.add (parameter.convertFrom0to1 (parameter.getValue()));
    }

    juce::RangedAudioParameter& parameter;
    juce::StringArray events;
    juce::Array<float> valuesAtEnd;
};

TEST_F (InlineEntryWindow, pressingTheSameFaderCommitsTheTypedValueBeforeItsDragInGesturesOfTheirOwn)
{
    click (outFader, 2);
    ASSERT_NE (rig->outGain.getActiveCapsule(), nullptr);
    type ("3");

    GestureLog log (parameter (ParameterIds::outGainDb));
    // Later than a double click's time, so the press starts a drag and opens no second entry.
    const auto later = juce::Time::currentTimeMillis() + 1000;
    auto& peer = *rig->host.getPeer();
    // These events go straight to the peer with chosen timestamps, which click() cannot give.
    const auto send = [&] (juce::Point<float> at, juce::ModifierKeys mods, juce::int64 time)
    {
        peer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, mods,
                               juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                               time);
    };
    const juce::ModifierKeys held (juce::ModifierKeys::leftButtonModifier);
    // The press first commits the typed 3 as one gesture. The drag up in five 20 ms steps of 20
    // pixels then makes a second gesture, ending 100 pixels above the press.
    send (outFader, held, later);
    for (int step = 1; step <= 5; ++step)
        send (outFader.translated (0.0f, -20.0f * (float)step), held, later + 20 * step);
    send (outFader.translated (0.0f, -100.0f), {}, later + 200);
    pump (20);

    EXPECT_EQ (log.events, juce::StringArray ({"begin", "value", "end", "begin", "value", "end"}))
        << log.events.joinIntoString (", ");
    ASSERT_EQ (log.valuesAtEnd.size(), 2);
    EXPECT_FLOAT_EQ (log.valuesAtEnd[0], 3.0f);
    EXPECT_GT (log.valuesAtEnd[1], 3.5f) << "the drag moved the fader on from the typed value";

    finishFades();
    EXPECT_EQ (rig->outGain.getActiveCapsule(), nullptr);
}

TEST_F (InlineEntryWindow, escapeLeavesTheValueAndBringsTheCaptionBack)
{
    click (outFader, 2);
    ASSERT_NE (rig->outGain.getActiveCapsule(), nullptr);
    SliderRig::GestureCounter gestures (parameter (ParameterIds::outGainDb));

    type ("-12");
    press (juce::KeyPress::escapeKey);
    // 0 dB is the value the fader had before the entry opened. Escape sends no gesture at all.
    EXPECT_FLOAT_EQ (valueOf (ParameterIds::outGainDb), 0.0f);
    EXPECT_EQ (gestures.begins + gestures.ends + gestures.changes, 0);
    EXPECT_EQ (rig->outLabel.getText(), "OUT");
    EXPECT_EQ (rig->outGain.getSwapState(), InteractiveSlider::captionFadingIn);
}

TEST_F (InlineEntryWindow, aClickOutsideCommitsOnceAndAClickInsideDoesNot)
{
    click (outFader, 2);
    Capsule capsule = rig->outGain.getActiveCapsule();
    ASSERT_TRUE (capsule != nullptr);
    SliderRig::GestureCounter gestures (parameter (ParameterIds::outGainDb));

    type ("-7.5");
    // A click inside the open capsule neither commits nor closes it. The capsule is still fading
    // in because the clock has not moved.
    click (capsule->getBounds().getCentre().toFloat());
    EXPECT_EQ (capsule->getPhase(), InlineInputCapsule::fadingIn);
    EXPECT_FLOAT_EQ (valueOf (ParameterIds::outGainDb), 0.0f);

    click ({600, 440});
    // The second outside click finds the entry already closed, so it adds no second gesture.
    click ({600, 440});
    EXPECT_FLOAT_EQ (valueOf (ParameterIds::outGainDb), -7.5f);
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);
}

TEST_F (InlineEntryWindow, movingTheKeyboardFocusAwayCommits)
{
    click (outFader, 2);
    ASSERT_NE (rig->outGain.getActiveCapsule(), nullptr);
    SliderRig::GestureCounter gestures (parameter (ParameterIds::outGainDb));

    type ("7");
    focusTaker->grabKeyboardFocus();
    pump (40);
    EXPECT_FLOAT_EQ (valueOf (ParameterIds::outGainDb), 7.0f);
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);
}

TEST_F (InlineEntryWindow, textThatIsNoNumberLeavesTheValueAsItIs)
{
    click (outFader, 2);
    SliderRig::GestureCounter faderGestures (parameter (ParameterIds::outGainDb));
    // The comma and the unit make this text something the entry does not take as a number.
    type ("1,5 dB");
    press (juce::KeyPress::returnKey);
    EXPECT_FLOAT_EQ (valueOf (ParameterIds::outGainDb), 0.0f);
    EXPECT_EQ (faderGestures.begins, 0);
    // Lets the fader's capsule finish closing before the knob is double-clicked.
    finishFades();

    // The knob is set away from its default with a synchronous notification, so the check shows
    // that "abc" leaves exactly 2000.
    rig->inputLpf.setValue (2000.0, juce::sendNotificationSync);
    click (lowPassKnob, 2);
    ASSERT_NE (rig->inputLpf.getInlineLabel(), nullptr);
    SliderRig::GestureCounter knobGestures (parameter (ParameterIds::inputLpf));
    type ("abc");
    press (juce::KeyPress::returnKey);
    EXPECT_FLOAT_EQ (valueOf (ParameterIds::inputLpf), 2000.0f);
    EXPECT_EQ (knobGestures.begins, 0);
}

TEST_F (InlineEntryWindow, aKnobsEntryAppliesOnReturnAndDiscardsOnEscapeAndFocusLoss)
{
    click (releaseKnob, 2);
    ASSERT_NE (rig->release.getInlineLabel(), nullptr);
    SliderRig::GestureCounter gestures (parameter (ParameterIds::releaseMs));

    type ("300");
    press (juce::KeyPress::returnKey);
    EXPECT_FLOAT_EQ (valueOf (ParameterIds::releaseMs), 300.0f);
    EXPECT_EQ (rig->release.getInlineLabel(), nullptr);
    EXPECT_FALSE (rig->release.isInlineEditing());
    EXPECT_FLOAT_EQ (rig->release.getValueAlpha(), 1.0f);
    // After the commit, the knob shows its value and waits out a 1500 ms hold.
    EXPECT_EQ (rig->release.getTimerInterval(), 1500);
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);

    click (releaseKnob, 2);
    ASSERT_NE (rig->release.getInlineLabel(), nullptr);
    type ("5");
    press (juce::KeyPress::escapeKey);
    EXPECT_EQ (rig->release.getInlineLabel(), nullptr);

    click (releaseKnob, 2);
    ASSERT_NE (rig->release.getInlineLabel(), nullptr);
    type ("5");
    focusTaker->grabKeyboardFocus();
    pump (40);
    EXPECT_EQ (rig->release.getInlineLabel(), nullptr);
    // The value is still the 300 from return: neither the escaped 5 nor the abandoned 5 was
    // applied, and only one change was ever sent.
    EXPECT_FLOAT_EQ (valueOf (ParameterIds::releaseMs), 300.0f);
    EXPECT_EQ (gestures.changes, 1);
}

TEST_F (InlineEntryWindow, closingTheEditorWhileAnEntryIsOpenRemovesItWithoutAnyCallback)
{
    SliderRig::GestureCounter faderGestures (parameter (ParameterIds::outGainDb));
    SliderRig::GestureCounter knobGestures (parameter (ParameterIds::releaseMs));

    click (outFader, 2);
    Capsule capsule = rig->outGain.getActiveCapsule();
    ASSERT_TRUE (capsule != nullptr);
    type ("12");
    // Records the begins that the double click's own presses may have caused, so that closing can
    // be shown to add none.
    const auto clickGestures = faderGestures.begins;
    // The focus holder, a child of the host, goes first, then the whole editor with its open
    // entry.
    focusTaker.reset();
    rig.reset();
    pump (40);
    EXPECT_TRUE (capsule == nullptr);

    // The processor is a fixture member and outlives the reset, so a fresh editor opens on it for
    // the knob's half of the test.
    openWindow();
    click (releaseKnob, 2);
    juce::Component::SafePointer<juce::Label> knobEntry = rig->release.getInlineLabel();
    ASSERT_TRUE (knobEntry != nullptr);
    type ("12");
    focusTaker.reset();
    rig.reset();
    pump (40);
    EXPECT_TRUE (knobEntry == nullptr);

    EXPECT_EQ (faderGestures.begins, clickGestures);
    EXPECT_EQ (faderGestures.changes + knobGestures.changes, 0);
    EXPECT_FLOAT_EQ (valueOf (ParameterIds::outGainDb), 0.0f);
    // Both defaults are untouched, 0 dB for the fader and 150 ms for release, so neither typed 12
    // was applied.
    EXPECT_FLOAT_EQ (valueOf (ParameterIds::releaseMs), 150.0f);
}
