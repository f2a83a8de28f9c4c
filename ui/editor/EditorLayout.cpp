// The window's fixed layout as one table, and the order its layers stack in.
#include "ui/editor/QuarnAudioProcessorEditor.h"

#include "ui/controls/InlineInputCapsule.h"

// Each row pairs a component with its bounds and the component it lies on; every position is a
// fixed pixel value except those derived from the editor's width or height.
std::vector<QuarnAudioProcessorEditor::LayoutRow> QuarnAudioProcessorEditor::layoutTable()
{
    const auto w = getWidth();
    const auto h = getHeight();
    auto* editor = static_cast<juce::Component*> (this);

    std::vector<LayoutRow> rows;
    // The background row is added only when it exists, and it always comes first.
    if (gritBackground != nullptr)
        rows.push_back ({gritBackground.get(), editor, {0, 0, w, h}});

    // Each character button and its flash share one rectangle, so they always line up: two 64x32
    // columns at x 424 and 504, and three rows at y 128, 176 and 224.
    const juce::Rectangle<int> warm{424, 128, 64, 32}, clara{504, 128, 64, 32}, trafo{424, 176, 64, 32},
        tube{504, 176, 64, 32}, grit{424, 224, 64, 32}, fx{504, 224, 64, 32};

    // Rows on a panel use small local positions: modeButton at x 48 with width 128 ends at 176,
    // inside the 224-wide options panel. The options panel keeps to the right edge; at a width of
    // 760 it starts at 528 and ends at 752. The dimmer covers everything below the 64-pixel
    // header, and jmax keeps its height at 0 rather than -24 when the editor is only 40 pixels
    // high.
    const std::initializer_list<LayoutRow> fixed{
        {&infoPanelDismissLayer, editor, {0, 0, w, h}},
        {&prevPresetButton, editor, {172, 15, 34, 34}},
        {&presetDisplay, editor, {206, 15, 314, 34}},
        {&nextPresetButton, editor, {520, 15, 34, 34}},
        {&slotAButton, editor, {566, 15, 34, 34}},
        {&slotBButton, editor, {606, 15, 34, 34}},
        {&optionsButton, editor, {654, 15, 34, 34}},
        {&bypassButton, editor, {702, 15, 50, 34}},
        {&optionsPanel, editor, {w - 232, 72, 224, 280}},
        {&extraPanel, editor, {w - 440, 164, 192, 144}},
        {&modeButton, &optionsPanel, {48, 24, 128, 32}},
        {&linkModeButton, &optionsPanel, {48, 64, 128, 32}},
        {&safeLimiterButton, &optionsPanel, {48, 104, 128, 32}},
        {&inputHpfSlider, &optionsPanel, {40, 148, 64, 64}},
        {&inputLpfSlider, &optionsPanel, {120, 148, 64, 64}},
        {&hpfLabel, &optionsPanel, {40, 220, 64, 16}},
        {&lpfLabel, &optionsPanel, {120, 220, 64, 16}},
        {&versionLabel, &optionsPanel, {16, 248, 192, 16}},
        {&clipOneButton, &extraPanel, {32, 24, 128, 32}},
        {&clipTwoButton, &extraPanel, {32, 64, 128, 32}},
        {&filterTypeButton, &extraPanel, {32, 104, 128, 32}},
        {&infoPanelToggleHitbox, editor, {32, 0, 128, 64}},
        {&infoPanel, editor, {8, 72, 240, 288}},
        {&manualButton, &infoPanel, {56, 152, 128, 32}},
        {&websiteButton, &infoPanel, {56, 192, 128, 32}},
        {&shortcutsButton, &infoPanel, {56, 232, 128, 32}},
        {&inGainSlider, editor, {41, 96, 72, 336}},
        {&clampCeilSlider, editor, {137, 96, 40, 336}},
        {&outGainSlider, editor, {201, 96, 72, 336}},
        {&inLabel, editor, {32, 412, 96, 32}},
        {&clampLabel, editor, {112, 412, 96, 32}},
        {&outLabel, editor, {192, 412, 96, 32}},
        {&releaseSlider, editor, {312, 128, 96, 96}},
        {&warmButton, editor, warm},
        {&claraButton, editor, clara},
        {&trafoButton, editor, trafo},
        {&tubeButton, editor, tube},
        {&gritButton, editor, grit},
        {&fxButton, editor, fx},
        // Each flash lies over its character button, in the order warm, trafo, tube, clara, grit, fx.
        {&characterFlash[0], editor, warm},
        {&characterFlash[1], editor, trafo},
        {&characterFlash[2], editor, tube},
        {&characterFlash[3], editor, clara},
        {&characterFlash[4], editor, grit},
        {&characterFlash[5], editor, fx},
        {&gainReductionMeter, editor, {616, 128, 48, 272}},
        {&levelMeter, editor, {696, 128, 48, 272}},
        {&bypassDimmer, editor, {0, 64, w, juce::jmax (h - 64, 0)}},
    };
    // The fixed rows go after the optional background row, so the background row stays first.
    rows.insert (rows.end(), fixed);
    return rows;
}

void QuarnAudioProcessorEditor::resized()
{
    // Bounds come first and stacking second: setBounds never changes the stacking order, and
    // refreshZOrder resizes the dismiss layer again.
    for (const auto& row : layoutTable())
        row.child->setBounds (row.bounds);

    refreshZOrder();
}

// From the bottom: the background, the controls, the dimmer with any open value entry above it,
// the panels, the header, the information panel over its dismiss layer, the header's hit box,
// the flashes, the call-outs and the top dialog.
void QuarnAudioProcessorEditor::refreshZOrder()
{
    // The background goes to the back before anything is raised, so each later toFront lands above
    // it.
    if (gritBackground != nullptr)
        gritBackground->toBack();

    // The dimmer is raised only while it is this editor's own visible child, and open value
    // entries are then raised above it.
    if (bypassDimmer.getParentComponent() == this && bypassDimmer.isVisible())
        bypassDimmer.toFront (false);

    bringOpenValueEntriesToFront();

    // Visible panels are raised in this order, so extra ends above options, and options above
    // info.
    for (auto* panel : {static_cast<juce::Component*> (&infoPanel), static_cast<juce::Component*> (&optionsPanel),
                        static_cast<juce::Component*> (&extraPanel)})
        if (panel->isVisible())
            panel->toFront (false);

    for (auto* button : {&prevPresetButton, &presetDisplay, &nextPresetButton, &slotAButton, &slotBButton,
                         &optionsButton, &bypassButton})
        button->toFront (false);

    // While the information panel is open, the dismiss layer spans the whole editor directly
    // beneath it, so a click anywhere else lands on the layer. Passing false to toFront leaves
    // keyboard focus where it is.
    if (infoPanel.isVisible())
    {
        infoPanelDismissLayer.setBounds (getLocalBounds());
        infoPanelDismissLayer.toFront (false);
        infoPanel.toFront (false);
    }
    else
    {
        infoPanelDismissLayer.setVisible (false);
    }

    // The hit box is raised above the full-size dismiss layer, so the panel's toggle can still be
    // clicked while the panel is open.
    infoPanelToggleHitbox.toFront (false);

    for (auto* flash : {&presetFlash, &clickFlash})
        if (flash->getParentComponent() == this)
            flash->toFront (false);

    for (auto& flash : characterFlash)
        if (flash.getParentComponent() == this && flash.isVisible())
            flash.toFront (false);

    // A call-out is raised only when it still exists and is on screen.
    for (auto* callout : {presetCallout.getComponent(), slotMenuCallout.getComponent()})
        if (callout != nullptr && callout->isShowing())
            callout->toFront (false);

    dialogs.bringTopDialogToFront();
}

// A value being typed stays readable above the bypass dimmer: the fader's entry is the editor's
// child, the knob's lives inside its knob.
void QuarnAudioProcessorEditor::bringOpenValueEntriesToFront()
{
    for (auto* slider : sliders())
    {
        // A fader's entry is raised on its own; a knob that has an inline label is raised together
        // with its entry.
        if (auto* capsule = slider->getActiveCapsule(); capsule != nullptr && capsule->getParentComponent() == this)
            capsule->toFront (false);

        if (slider->getInlineLabel() != nullptr && slider->getParentComponent() == this)
            slider->toFront (false);
    }
}

// A text field that has the keyboard focus keeps it: taking it would commit a half-typed value.
void QuarnAudioProcessorEditor::bringToFrontKeepingTypedFocus (juce::Component& component)
{
    const auto* focused = juce::Component::getCurrentlyFocusedComponent();
    // Focus is taken only when no text editor holds it.
    const auto typing = dynamic_cast<const juce::TextEditor*> (focused) != nullptr;
    component.toFront (!typing);
}
