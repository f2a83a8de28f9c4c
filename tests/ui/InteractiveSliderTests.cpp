/*
 * Exercises the editor's sliders by feeding mouse events straight to them, with no window, on a
 * stepped test clock. The fixture builds the sliders on a parameter processor and starts the clock
 * at 10000 ms. Drags go through SliderRig::mouseAt and always give the press point as the drag's
 * origin. Timed behaviour is advanced by stepping the clock and then calling the slider's
 * timerCallback by hand, so each check sees an exact elapsed time, and GestureCounter counts what
 * reaches the parameter.
 */
#include "SliderRig.h"
#include "UiTestClock.h"
#include "WidgetTestSupport.h"

#include "ui/controls/InlineEditLabel.h"
#include "ui/controls/InlineInputCapsule.h"

#include <gtest/gtest.h>

namespace
{
using SliderRig::mouseAt;

// Shift carries the left button as well, because a fine drag is still a drag with the button held.
const auto shift = juce::ModifierKeys (juce::ModifierKeys::shiftModifier | juce::ModifierKeys::leftButtonModifier);
const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);

struct SliderTest : ::testing::Test
{
    // processor comes before rig, which is built on it, so it is destroyed after rig.
    SliderRig::ParameterProcessor processor;
    SliderRig::EditorSliders rig{processor};
    ScopedUiTestClock clock{10000};

    juce::RangedAudioParameter& parameter (const char* id) { return *processor.tree.getParameter (id); }

    // Press at (x, y), drag through the points given, release at the last one.
    static void drag (InteractiveSlider& slider, juce::Point<float> from,
                      std::initializer_list<std::pair<juce::Point<float>, juce::ModifierKeys>> moves)
    {
        // The press takes the modifiers of the first move, so moves must not be empty. Every event
        // names from as the press point.
        slider.mouseDown (mouseAt (slider, from, moves.begin()->second, 1, from));
        for (const auto& [to, mods] : moves)
            slider.mouseDrag (mouseAt (slider, to, mods, 1, from));
        slider.mouseUp (mouseAt (slider, (moves.end() - 1)->first, {}, 1, from));
    }
};
} // namespace

TEST_F (SliderTest, aFaderCoversItsRangeOver500PixelsAndOver4000WithShift)
{
    drag (rig.inGain, {36, 300}, {{{36, 200}, left}});
    EXPECT_NEAR (rig.inGain.getValue(), 12.0, 0.005); // 100 of 500 pixels over 60 dB

    rig.inGain.setValue (0.0);
    drag (rig.inGain, {36, 300}, {{{36, 200}, shift}});
    // At the fine rate, 60 dB × 100 / 4000 = 1.5 dB.
    EXPECT_NEAR (rig.inGain.getValue(), 1.5, 0.005); // 100 of 4000 pixels
}

TEST_F (SliderTest, aKnobCountsRightAndUpTogether)
{
    // Measured as a proportion of the range, so the check does not depend on how the knob maps
    // values.
    const auto start = rig.release.valueToProportionOfLength (rig.release.getValue());
    // From (48, 48) to (98, -2) is 50 pixels right and 50 up. Together that makes 100 pixels, a
    // fifth of the 500-pixel range.
    drag (rig.release, {48, 48}, {{{98, -2}, left}});
    EXPECT_NEAR (rig.release.valueToProportionOfLength (rig.release.getValue()), start + 100.0 / 500.0, 1e-4);

    const auto before = rig.release.valueToProportionOfLength (rig.release.getValue());
    drag (rig.release, {48, 48}, {{{98, -2}, shift}});
    EXPECT_NEAR (rig.release.valueToProportionOfLength (rig.release.getValue()), before + 100.0 / 4000.0, 1e-4);
}

TEST_F (SliderTest, shiftPressedAndReleasedMidDragContinuesFromTheValueWithoutAJumpInOneGesture)
{
    SliderRig::GestureCounter gestures (parameter (ParameterIds::inGainDb));

    auto& fader = rig.inGain;
    const juce::Point<float> press{36, 300};
    fader.mouseDown (mouseAt (fader, press, left, 1, press));
    fader.mouseDrag (mouseAt (fader, {36, 200}, left, 1, press));
    // At the coarse rate each pixel is 60 / 500 = 0.12 dB, so 100 pixels up gives 12 dB.
    EXPECT_NEAR (fader.getValue(), 12.0, 0.006);

    // JUCE alone would measure 101 pixels from the press at the fine rate: 1.52 dB.
    fader.mouseDrag (mouseAt (fader, {36, 199}, shift, 1, press));
    // The fine rate continues from the current value: 12 + 1 × 0.015 dB. The next 40 pixels add
    // 0.6, reaching 12.615.
    EXPECT_NEAR (fader.getValue(), 12.015, 0.006);
    fader.mouseDrag (mouseAt (fader, {36, 159}, shift, 1, press));
    EXPECT_NEAR (fader.getValue(), 12.615, 0.006);

    // And back to the coarse rate from there, not from the press (which would give 16.92 dB).
    fader.mouseDrag (mouseAt (fader, {36, 158}, left, 1, press));
    // One coarse pixel from 12.615 adds 0.12. The following 100 pixels down take off 12 dB,
    // leaving 0.735.
    EXPECT_NEAR (fader.getValue(), 12.735, 0.006);
    fader.mouseDrag (mouseAt (fader, {36, 258}, left, 1, press));
    EXPECT_NEAR (fader.getValue(), 0.735, 0.006);
    fader.mouseUp (mouseAt (fader, {36, 258}, {}, 1, press));

    // Two changes of rate within one press still make a single gesture.
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);
    EXPECT_NEAR (parameter (ParameterIds::inGainDb).convertFrom0to1 (parameter (ParameterIds::inGainDb).getValue()),
                 0.735, 0.006);
}

TEST_F (SliderTest, shiftOnAKnobMidDragAlsoContinuesFromTheValue)
{
    auto& knob = rig.inputLpf;
    const juce::Point<float> press{32, 32};
    knob.mouseDown (mouseAt (knob, press, left, 1, press));
    knob.mouseDrag (mouseAt (knob, {32, 132}, left, 1, press)); // 100 pixels down
    const auto coarse = knob.valueToProportionOfLength (knob.getValue());
    knob.mouseDrag (mouseAt (knob, {36, 132}, shift, 1, press));
    // The 4 shift pixels to the right add 4 / 4000 of the range to where the coarse drag left the
    // knob.
    EXPECT_NEAR (knob.valueToProportionOfLength (knob.getValue()), coarse + 4.0 / 4000.0, 1e-3);
    knob.mouseUp (mouseAt (knob, {36, 132}, {}, 1, press));
}

TEST_F (SliderTest, aFadersCaptionSwapsForTheValueWhilePressedAndComesBackAfterTheHold)
{
    auto& fader = rig.inGain;
    auto& label = rig.inLabel;
    const auto step = [&] (juce::uint32 ms)
    {
        ScopedUiTestClock::advance (ms);
        fader.timerCallback();
    };

    fader.mouseDown (mouseAt (fader, {36, 300}, left));
    // The press starts a 16 ms timer and the caption's 100 ms fade-out.
    EXPECT_EQ (fader.getSwapState(), InteractiveSlider::captionFadingOut);
    EXPECT_EQ (fader.getTimerInterval(), 16);
    step (50);
    EXPECT_EQ (label.getText(), "IN");
    EXPECT_NEAR (label.getAlpha(), 0.5f, 0.01f);
    step (50);
    EXPECT_EQ (fader.getSwapState(), InteractiveSlider::valueFadingIn);
    // At 100 ms the text swaps to the value, shown with two decimals, which then fades in over 50
    // ms.
    EXPECT_EQ (label.getText(), "0.00");
    step (25);
    EXPECT_NEAR (label.getAlpha(), 0.5f, 0.01f);
    step (25);
    EXPECT_EQ (fader.getSwapState(), InteractiveSlider::valueHeldWhilePressed);

    step (3000); // held as long as the button is down
    EXPECT_EQ (fader.getSwapState(), InteractiveSlider::valueHeldWhilePressed);
    EXPECT_FLOAT_EQ (label.getAlpha(), 1.0f);

    // Automation while the value shows rewrites it.
    parameter (ParameterIds::inGainDb).setValueNotifyingHost (parameter (ParameterIds::inGainDb).convertTo0to1 (-4.5f));
    EXPECT_EQ (label.getText(), "-4.50");

    fader.mouseUp (mouseAt (fader, {36, 300}, {}));
    EXPECT_EQ (fader.getSwapState(), InteractiveSlider::valueHolding);
    // Release starts a 1500 ms hold. Stepping 1499 ms and then 1 more shows the fade-out starts
    // exactly at its end.
    step (1499);
    EXPECT_EQ (fader.getSwapState(), InteractiveSlider::valueHolding);
    step (1);
    EXPECT_EQ (fader.getSwapState(), InteractiveSlider::valueFadingOut);
    step (50);
    EXPECT_NEAR (label.getAlpha(), 0.5f, 0.01f);
    step (50);
    // The value fades out over 100 ms, then the caption fades in over 50 ms, after which the timer
    // stops.
    EXPECT_EQ (fader.getSwapState(), InteractiveSlider::captionFadingIn);
    EXPECT_EQ (label.getText(), "IN");
    step (50);
    EXPECT_EQ (fader.getSwapState(), InteractiveSlider::idle);
    EXPECT_FLOAT_EQ (label.getAlpha(), 1.0f);
    EXPECT_FALSE (fader.isTimerRunning());

    // With the caption back, automation leaves it alone.
    parameter (ParameterIds::inGainDb).setValueNotifyingHost (parameter (ParameterIds::inGainDb).convertTo0to1 (3.0f));
    EXPECT_EQ (label.getText(), "IN");
}

TEST_F (SliderTest, aClickDuringAFullyShownHoldRestartsTheHoldFromThePress)
{
    auto& fader = rig.clampCeil;
    const auto step = [&] (juce::uint32 ms)
    {
        ScopedUiTestClock::advance (ms);
        fader.timerCallback();
    };

    fader.mouseDown (mouseAt (fader, {20, 100}, left));
    fader.mouseUp (mouseAt (fader, {20, 100}, {}));
    // A click, then 150 ms of fades, then 1000 ms into the 1500 ms hold.
    step (100);
    step (50);
    step (1000);
    ASSERT_EQ (fader.getSwapState(), InteractiveSlider::valueHolding);

    fader.mouseDown (mouseAt (fader, {20, 100}, left));
    EXPECT_EQ (fader.getSwapState(), InteractiveSlider::valueHolding);
    ScopedUiTestClock::advance (400);
    fader.mouseUp (mouseAt (fader, {20, 100}, {}));
    // The hold counts from the press: 400 ms held plus 1100 ms after the release makes 1500.
    step (1099);
    EXPECT_EQ (fader.getSwapState(), InteractiveSlider::valueHolding);
    step (1);
    EXPECT_EQ (fader.getSwapState(), InteractiveSlider::valueFadingOut);
}

TEST_F (SliderTest, aKnobDrawsItsValueFromThePressHoldsItAfterTheReleaseAndFadesOnTheAnimationClock)
{
    auto& knob = rig.release;
    knob.mouseDown (mouseAt (knob, {48, 48}, left));
    EXPECT_FLOAT_EQ (knob.getValueAlpha(), 1.0f);
    EXPECT_FALSE (knob.isTimerRunning());

    knob.mouseUp (mouseAt (knob, {48, 48}, {}));
    // Release starts the 1500 ms hold as one long timer interval instead of ticking through it.
    EXPECT_EQ (knob.getTimerInterval(), 1500);

    knob.timerCallback(); // the hold is over
    // With the hold over, the timer switches to 33 ms frames for a 500 ms fade: 0.5 at 250 ms,
    // then 0 and stopped at 500 ms.
    EXPECT_EQ (knob.getTimerInterval(), 33);
    EXPECT_FLOAT_EQ (knob.getValueAlpha(), 1.0f);

    ScopedUiTestClock::advance (250);
    knob.timerCallback();
    EXPECT_NEAR (knob.getValueAlpha(), 0.5f, 0.01f);
    ScopedUiTestClock::advance (250);
    knob.timerCallback();
    EXPECT_FLOAT_EQ (knob.getValueAlpha(), 0.0f);
    EXPECT_FALSE (knob.isTimerRunning());
}

TEST_F (SliderTest, aDoubleClickOpensTheCapsuleOverAFadersCaptionAndTheLabelAcrossAKnob)
{
    // Each entry takes the keyboard focus as it opens: only a showing slider can.
    WidgetTest::OnScreen shown (rig.host);
    if (!shown.isShown())
        GTEST_SKIP() << "needs a display";
    auto& fader = rig.outGain;
    // Two presses, the second with a click count of 2, followed by the double-click event itself.
    fader.mouseDown (mouseAt (fader, {36, 300}, left));
    fader.mouseUp (mouseAt (fader, {36, 300}, {}));
    fader.mouseDown (mouseAt (fader, {36, 300}, left, 2));
    fader.mouseUp (mouseAt (fader, {36, 300}, {}, 2));
    fader.mouseDoubleClick (mouseAt (fader, {36, 300}, {}, 2));

    auto* capsule = fader.getActiveCapsule();
    ASSERT_NE (capsule, nullptr);
    EXPECT_TRUE (fader.isInlineEditing());
    // The capsule is a child of the host, not of the fader, and the caption under it is hidden by
    // setting its alpha to 0.
    EXPECT_EQ (capsule->getParentComponent(), &rig.host);
    EXPECT_EQ (capsule->getBounds(), juce::Rectangle<int> (208, 412, 64, 32)); // centred on "OUT"
    EXPECT_FLOAT_EQ (rig.outLabel.getAlpha(), 0.0f);
    EXPECT_FALSE (capsule->getEditor().isPopupMenuEnabled());
    EXPECT_EQ (capsule->getEditor().findColour (juce::CaretComponent::caretColourId), juce::Colour (0xff1c1c1c));

    // The capsule fades in over 50 ms on the animation clock.
    EXPECT_EQ (capsule->getPhase(), InlineInputCapsule::fadingIn);
    ScopedUiTestClock::advance (25);
    capsule->timerCallback();
    EXPECT_NEAR (capsule->getAlpha(), 0.5f, 0.01f);
    ScopedUiTestClock::advance (25);
    capsule->timerCallback();
    EXPECT_EQ (capsule->getPhase(), InlineInputCapsule::shown);

    // A second double-click while it is open does nothing.
    fader.mouseDoubleClick (mouseAt (fader, {36, 300}, {}, 2));
    // The open capsule is kept, not replaced.
    EXPECT_EQ (fader.getActiveCapsule(), capsule);

    auto& knob = rig.inputHpf;
    // A knob needs only the double-click event to open its entry.
    knob.mouseDoubleClick (mouseAt (knob, {32, 32}, {}, 2));
    auto* entry = knob.getInlineLabel();
    ASSERT_NE (entry, nullptr);
    // The knob's entry is the knob's own child, spans its full 64-pixel width around its vertical
    // centre, and the drawn value is hidden while it is open.
    EXPECT_EQ (entry->getParentComponent(), &knob);
    EXPECT_EQ (entry->getX(), 0);
    EXPECT_EQ (entry->getWidth(), 64);
    EXPECT_NEAR (entry->getBounds().getCentreY(), 32, 1);
    EXPECT_TRUE (entry->isBeingEdited());
    EXPECT_FLOAT_EQ (knob.getValueAlpha(), 0.0f);
}
