// The captions and colours of the buttons that show a state without an attachment, and the text
// colours that follow Grit.
#include "ui/editor/QuarnAudioProcessorEditor.h"

#include "parameters/ParameterIds.h"
#include "ui/look/UiPalette.h"

namespace
{
// Groups the three colours that setBarButtonColours takes together: the body fill, the caption
// colour and the fill shown under the pointer.
struct ColourSet
{
    juce::Colour fill, text, hover;
};

// Neutral marks the resting states (MODERN, OFF, STEREO, shortcuts off). Pink marks the first
// active one, and inversePink swaps pink and white for AGGRO. Lit and unlit mark the extra panel's
// buttons as on or off.
const ColourSet neutral{UiPalette::controlFill, juce::Colours::white, UiPalette::panelGrey};
const ColourSet pink{UiPalette::accentPink, juce::Colours::white, juce::Colour (0xffe893af)};
const ColourSet inversePink{juce::Colours::white, UiPalette::accentPink, juce::Colour (0xffeeaec3)};
const ColourSet magenta{UiPalette::accentMagenta, juce::Colours::white, juce::Colour (0xffdc91c2)};
const ColourSet lit{UiPalette::accentPink, UiPalette::controlFill, juce::Colour (0xffe88aa1)};
const ColourSet unlit{UiPalette::controlFill, UiPalette::textMuted, juce::Colour (0x262d2d2d)};

// Sets the caption and then the colours, so the single repaint in setBarButtonColours shows the
// new text in its new colours.
void show (QuarnAudioProcessorEditor& editor, BarButton& button, const juce::String& caption, const ColourSet& colours)
{
    button.setButtonText (caption);
    editor.setBarButtonColours (button, colours.fill, colours.text, colours.hover);
}
} // namespace

// Switches the hover ring off on every call; only updateLinkModeButton switches it back on, when
// its parameter is missing.
void QuarnAudioProcessorEditor::setBarButtonColours (BarButton& button, juce::Colour fill, juce::Colour text,
                                                     juce::Colour hoverFill)
{
    button.setCustomColours (fill, text);
    button.setHoverColour (hoverFill);
    button.setShowHoverRing (false);
    button.repaint();
}

void QuarnAudioProcessorEditor::updateModeButton (int mode)
{
    // Out-of-range values fall to the nearest caption: 3 shows VINTAGE and -1 shows MODERN. The
    // toggle state is on for mode 0, MODERN.
    mode = juce::jlimit (0, 1, mode);
    show (*this, modeButton, mode == 0 ? "MODERN" : "VINTAGE", mode == 0 ? neutral : pink);
    modeButton.setToggleState (mode == 0, juce::dontSendNotification);
    modeButton.setSelected (true);
}

void QuarnAudioProcessorEditor::updateSafeLimiterButton (int mode)
{
    // The clamp keeps the index inside the three-entry arrays: a raw 5 shows AGGRO in inversePink.
    mode = juce::jlimit (0, 2, mode);
    const char* captions[]{"OFF", "SAFE", "AGGRO"};
    const ColourSet* colours[]{&neutral, &pink, &inversePink};
    show (*this, safeLimiterButton, captions[mode], *colours[mode]);
    safeLimiterButton.setSelected (true);
}

void QuarnAudioProcessorEditor::updateLinkModeButton()
{
    // With one output channel or none, the button is disabled and shows MONO in muted colours. It
    // is set directly rather than through show, so no hover colour is set and the parameter is not
    // read.
    if (audioProcessor.getTotalNumOutputChannels() <= 1)
    {
        linkModeButton.setEnabled (false);
        linkModeButton.animateHoverToRest();
        linkModeButton.setToggleState (false, juce::dontSendNotification);
        linkModeButton.setButtonText ("MONO");
        linkModeButton.setShowHoverRing (false);
        linkModeButton.setCustomColours (UiPalette::controlFill, UiPalette::textMuted);
        linkModeButton.repaint();
        return;
    }

    linkModeButton.setEnabled (true);
    auto* value = audioProcessor.getParameterState().getRawParameterValue (ParameterIds::clampLinkMode);
    // With no such parameter, the button stays enabled with its previous caption and gets its
    // hover ring back.
    if (value == nullptr)
    {
        linkModeButton.setShowHoverRing (true);
        return;
    }

    // The float is truncated, so any value of 1.0 or more reads as dual mono, and anything below
    // 1.0 (for example 0.7) reads as STEREO.
    const auto dual = (int)value->load() != 0;
    show (*this, linkModeButton, dual ? "DUAL MONO" : "STEREO", dual ? pink : neutral);
    linkModeButton.setToggleState (dual, juce::dontSendNotification);
}

void QuarnAudioProcessorEditor::updateClipShapeButton (BarButton& button, const juce::String& prefix, int value)
{
    // The prefix and shape are joined with a space: ("ONE", 1) shows "ONE SOFT" in lit colours,
    // and the toggle is on for any shape but OFF.
    value = juce::jlimit (0, 2, value);
    const char* shapes[]{"OFF", "SOFT", "ROUND"};
    show (*this, button, prefix + " " + shapes[value], value == 0 ? unlit : lit);
    button.setToggleState (value != 0, juce::dontSendNotification);
    button.setSelected (true);
}

void QuarnAudioProcessorEditor::updateFilterTypeButton()
{
    // Read from the editor exchange rather than from a parameter. Type 0 is SV TPT and lit, type 1
    // is OFF and unlit.
    const auto type = juce::jlimit (0, 1, audioProcessor.getEditorExchange().inputFilterType.load());
    show (*this, filterTypeButton, type == 0 ? "SV TPT" : "OFF", type == 0 ? lit : unlit);
    filterTypeButton.setToggleState (type == 0, juce::dontSendNotification);
    filterTypeButton.setSelected (true);
}

void QuarnAudioProcessorEditor::updateShortcutsButton()
{
    const auto enabled = audioProcessor.areShortcutsEnabled();
    // Only the colours follow the setting; the caption stays SHORTCUTS.
    const auto& colours = enabled ? magenta : neutral;
    setBarButtonColours (shortcutsButton, colours.fill, colours.text, colours.hover);
    shortcutsButton.setToggleState (enabled, juce::dontSendNotification);
}

void QuarnAudioProcessorEditor::applyGritTextColours (bool gritOn)
{
    // The IN and OUT labels and value text turn white on the grit face and dark otherwise. The
    // clamp value text turns pink instead of white, and clampLabel keeps the pink it got at
    // construction.
    const auto text = gritOn ? juce::Colours::white : UiPalette::backgroundDark;
    inLabel.setColour (juce::Label::textColourId, text);
    outLabel.setColour (juce::Label::textColourId, text);
    inGainSlider.setColour (juce::Slider::textBoxTextColourId, text);
    outGainSlider.setColour (juce::Slider::textBoxTextColourId, text);
    clampCeilSlider.setColour (juce::Slider::textBoxTextColourId,
                               gritOn ? UiPalette::accentPink : UiPalette::backgroundDark);
    inLabel.repaint();
    outLabel.repaint();
}

void QuarnAudioProcessorEditor::updateSlotSelection()
{
    // A slot button is only set when it disagrees with the processor, which keeps A and B opposite
    // without touching a button that is already right.
    const auto stateA = audioProcessor.getSlots().isStateA();
    if (slotAButton.isSelected() != stateA)
        slotAButton.setSelected (stateA);
    if (slotBButton.isSelected() == stateA)
        slotBButton.setSelected (!stateA);
}

void QuarnAudioProcessorEditor::refreshStateCaptions()
{
    // Covers the parameter-driven captions plus the slot selection and shortcuts. The clip shape
    // and filter type buttons read the editor exchange and are not refreshed here.
    updateModeButton (rawParameterInt (ParameterIds::mode));
    updateSafeLimiterButton (rawParameterInt (ParameterIds::safeLimiterMode));
    updateLinkModeButton();
    updateSlotSelection();
    updateShortcutsButton();
}

// A missing id gives 0, which the callers show as their first caption (MODERN, OFF).
int QuarnAudioProcessorEditor::rawParameterInt (const char* id) const
{
    if (auto* value = audioProcessor.getParameterState().getRawParameterValue (id))
        return (int)value->load();
    return 0;
}
