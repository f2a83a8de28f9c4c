#include "SliderRig.h"
#include "UiTestClock.h"
#include "WidgetTestSupport.h"

#include "ui/controls/InlineInputCapsule.h"

#include <gtest/gtest.h>

namespace
{
using SliderRig::mouseAt;

const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);

// Sliders first, their captions after them, as the editor declares them: the captions are
// destroyed first and the sliders' destructors must leave them alone.
struct EditorOrder
{
    explicit EditorOrder (juce::Component& host)
    {
        for (auto* fader : {&inGain, &outGain})
            SliderRig::setUpFader (*fader), host.addAndMakeVisible (fader);
        release.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        host.addAndMakeVisible (release);
        inGain.setBounds (41, 96, 72, 336);
        outGain.setBounds (201, 96, 72, 336);
        release.setBounds (312, 128, 96, 96);

        SliderRig::setUpCaption (inLabel, "IN");
        SliderRig::setUpCaption (outLabel, "OUT");
        host.addAndMakeVisible (inLabel);
        host.addAndMakeVisible (outLabel);
        inLabel.setBounds (32, 412, 96, 32);
        outLabel.setBounds (192, 412, 96, 32);
        inGain.setValueLabel (&inLabel);
        outGain.setValueLabel (&outLabel);
    }

    InteractiveSlider inGain, outGain, release;
    juce::Label inLabel, outLabel;
};
} // namespace

TEST (SliderLifetime, captionsDestroyedBeforeTheirSlidersWithASwapAndEntriesOpenLeaveNothingBehind)
{
    ScopedUiTestClock clock (5000);
    juce::Component host;
    host.setSize (800, 480);
    // The knob's entry takes the keyboard focus as it opens: only a showing knob can.
    WidgetTest::OnScreen shown (host);
    if (!shown.isShown())
        GTEST_SKIP() << "needs a display";
    juce::Component::SafePointer<InlineInputCapsule> capsule;

    {
        EditorOrder members (host);
        members.inGain.mouseDown (mouseAt (members.inGain, {36, 300}, left));
        members.outGain.mouseDoubleClick (mouseAt (members.outGain, {36, 300}, {}, 2));
        members.release.mouseDoubleClick (mouseAt (members.release, {48, 48}, {}, 2));
        capsule = members.outGain.getActiveCapsule();
        ASSERT_TRUE (capsule != nullptr);
        ASSERT_TRUE (members.inGain.isTimerRunning());
    }

    EXPECT_TRUE (capsule == nullptr);
    EXPECT_EQ (host.getNumChildComponents(), 0);
}

TEST (SliderLifetime, aFaderWhoseCaptionIsGoneKeepsWorkingWithoutIt)
{
    ScopedUiTestClock clock (5000);
    juce::Component host;
    host.setSize (800, 480);
    // Without its caption the fader's entry is a label that takes the keyboard focus as it opens.
    WidgetTest::OnScreen shown (host);
    if (!shown.isShown())
        GTEST_SKIP() << "needs a display";
    EditorOrder members (host);

    members.inGain.mouseDown (mouseAt (members.inGain, {36, 300}, left));
    members.inLabel.~Label();
    new (&members.inLabel) juce::Label(); // a caption elsewhere that was never linked

    EXPECT_EQ (members.inGain.getValueLabel(), nullptr);
    ScopedUiTestClock::advance (200);
    members.inGain.timerCallback();
    members.inGain.mouseUp (mouseAt (members.inGain, {36, 300}, {}));
    members.inGain.mouseDoubleClick (mouseAt (members.inGain, {36, 300}, {}, 2));
    EXPECT_TRUE (members.inGain.isInlineEditing());
    members.inGain.dismissInlineEditors();
    EXPECT_FALSE (members.inGain.isInlineEditing());
}
