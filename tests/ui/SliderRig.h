/*
 * Rebuilds the editor's three faders, release knob and two filter knobs, with their captions,
 * styles and positions. It attaches each slider to its parameter in a ParameterOwner's tree, so
 * tests work with the real parameter ranges. GestureCounter listens to one parameter for the begin
 * and end gestures and the value changes a host would see. mouseAt builds synthetic events that
 * tests feed straight to a slider's mouse handlers. EditorSliders must be destroyed before the
 * processor, because its destructor still uses the attachments to the processor's tree.
 */
#pragma once

#include "parameters/ParameterIds.h"
#include "tests/support/PresetTestSupport.h"
#include "ui/controls/InteractiveSlider.h"
#include "ui/look/UiFonts.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The six knobs and faders set up as the editor sets them up, attached to the plug-in's real
// parameters in a bare processor that holds only the parameter tree.
namespace SliderRig
{
using ParameterProcessor = ParameterOwner;

// Counts the change gestures a host would see on one parameter, and its value changes.
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    explicit GestureCounter (juce::RangedAudioParameter& p)
        : parameter (p)
    {
        // The counter stays registered for its whole life and is removed in the destructor, so the
        // parameter must outlive the counter.
        parameter.addListener (this);
    }
    ~GestureCounter() override { parameter.removeListener (this); }

    void parameterValueChanged (int, float) override { ++changes; }
    // One call comes for each gesture edge, so a balanced drag leaves begins equal to ends.
    void parameterGestureChanged (int, bool starting) override { ++(starting ? begins : ends); }

    juce::RangedAudioParameter& parameter;
    int begins = 0, ends = 0, changes = 0;
};

inline void setUpFader (InteractiveSlider& slider)
{
    slider.setSliderStyle (juce::Slider::LinearVertical);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    slider.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xff1c1c1c));
    slider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    slider.setNumDecimalPlacesToDisplay (2);
    slider.valueFontHeight = 18.0f;
    // Turned off, so pressing on a fader does not jump its value to the mouse position.
    slider.setSliderSnapsToMousePosition (false);
    slider.showValueOverlay = false;
    slider.setWantsKeyboardFocus (false);
}

inline void setUpFilterKnob (InteractiveSlider& slider, const char* parameterId)
{
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    slider.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xff1c1c1c));
    slider.setNumDecimalPlacesToDisplay (0);
    slider.wholeNumberValues = true;
    slider.valueDecimals = 0;
    slider.setValueFont ("Montserrat", juce::Font::plain);
    slider.valueFontHeight = 16.0f;
    slider.setWantsKeyboardFocus (false);
    // The only setting that tells the two filter knobs apart here, stored as a component property
    // under filterParam.
    slider.getProperties().set ("filterParam", parameterId);
}

inline void setUpCaption (juce::Label& label, const juce::String& text)
{
    label.setJustificationType (juce::Justification::centred);
    label.setFont (UiFonts::jost (26.0f));
    label.setColour (juce::Label::textColourId, juce::Colour (0xff1c1c1c));
    // Clicks on a caption go through to whatever lies beneath it.
    label.setInterceptsMouseClicks (false, false);
    label.setText (text, juce::dontSendNotification);
}

// The sliders and captions in the editor's declaration order (so the captions go first on
// destruction), at the editor's layout places on a host of the editor's size.
struct EditorSliders
{
    explicit EditorSliders (ParameterProcessor& processor)
    {
        host.setSize (800, 480);
        panel.setBounds (568, 72, 224, 280);
        host.addAndMakeVisible (panel);

        // The comma runs both calls as a single loop statement.
        for (auto* fader : {&inGain, &clampCeil, &outGain})
            setUpFader (*fader), host.addAndMakeVisible (fader);

        release.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        release.setNumDecimalPlacesToDisplay (2);
        release.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xff1c1c1c));
        release.setValueFont ("Jost", juce::Font::bold);
        release.valueFontHeight = 21.0f;
        release.setWantsKeyboardFocus (false);
        host.addAndMakeVisible (release);

        setUpFilterKnob (inputHpf, ParameterIds::inputHpf);
        setUpFilterKnob (inputLpf, ParameterIds::inputLpf);
        // The filter knobs are children of panel, so their bounds below are relative to the
        // panel's top-left corner, not the host's.
        panel.addAndMakeVisible (inputHpf);
        panel.addAndMakeVisible (inputLpf);

        const std::pair<InteractiveSlider*, const char*> attached[]{
            {&inGain, ParameterIds::inGainDb},   {&clampCeil, ParameterIds::clampCeilDb},
            {&outGain, ParameterIds::outGainDb}, {&release, ParameterIds::releaseMs},
            {&inputHpf, ParameterIds::inputHpf}, {&inputLpf, ParameterIds::inputLpf}};
        // Each SliderAttachment sets its slider's range and value from the parameter and keeps the
        // two in step from then on.
        for (const auto& [slider, id] : attached)
            attachments.push_back (
                std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (processor.tree, id, *slider));

        inGain.setBounds (41, 96, 72, 336);
        clampCeil.setBounds (137, 96, 40, 336);
        outGain.setBounds (201, 96, 72, 336);
        release.setBounds (312, 128, 96, 96);
        inputHpf.setBounds (40, 148, 64, 64);
        inputLpf.setBounds (120, 148, 64, 64);

        const std::pair<juce::Label*, const char*> captions[]{
            {&inLabel, "IN"}, {&clampLabel, "CLAMP"}, {&outLabel, "OUT"}};
        for (const auto& [label, text] : captions)
            setUpCaption (*label, text), host.addAndMakeVisible (label);
        // Must come after setUpCaption, which gives every caption the dark text colour.
        clampLabel.setColour (juce::Label::textColourId, juce::Colour (0xffea7993));
        inLabel.setBounds (32, 412, 96, 32);
        clampLabel.setBounds (112, 412, 96, 32);
        outLabel.setBounds (192, 412, 96, 32);

        // Only the three faders get a caption to show their value in; the knobs have none.
        inGain.setValueLabel (&inLabel);
        clampCeil.setValueLabel (&clampLabel);
        outGain.setValueLabel (&outLabel);
    }

    ~EditorSliders()
    {
        // Closes any open inline entry first, before the attachments and then the sliders are
        // destroyed.
        for (auto* slider : all())
            slider->dismissInlineEditors();
        // Cleared here while the sliders still exist: the attachments are declared before the
        // sliders, so they would otherwise be destroyed after the sliders they are attached to.
        attachments.clear();
    }

    std::array<InteractiveSlider*, 6> all() { return {&inGain, &clampCeil, &outGain, &release, &inputHpf, &inputLpf}; }

    juce::Component host, panel;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> attachments;
    InteractiveSlider inGain, outGain, clampCeil, release, inputHpf, inputLpf;
    juce::Label inLabel, clampLabel, outLabel;
};

// A synthetic mouse event on a component, in its own coordinates.
inline juce::MouseEvent mouseAt (juce::Component& c, juce::Point<float> position, juce::ModifierKeys mods = {},
                                 int clicks = 1, juce::Point<float> downAt = {})
{
    // One timestamp serves as both the event time and the time of the press.
    const auto now = juce::Time::getCurrentTime();
    // The component is both the event's target and its originator. Passing 2 as the click count
    // builds a double-click. The last argument reports no drag since the press.
    return {juce::Desktop::getInstance().getMainMouseSource(),
            position,
            mods,
            juce::MouseInputSource::defaultPressure,
            juce::MouseInputSource::defaultOrientation,
            juce::MouseInputSource::defaultRotation,
            juce::MouseInputSource::defaultTiltX,
            juce::MouseInputSource::defaultTiltY,
            &c,
            &c,
            now,
            downAt,
            now,
            clicks,
            false};
}
} // namespace SliderRig
