// Clicks on the bar buttons, parameter changes from any thread, the processor's change messages
// and the call-outs' comings and goings.
#include "ui/editor/QuarnAudioProcessorEditor.h"

#include "parameters/ParameterIds.h"
#include "ui/editor/EditorLinks.h"

// Flashes a white overlay shaped like the clicked button's corners. A single clickFlash component
// is shared by all buttons, so it moves into the parent of whichever button was clicked.
void QuarnAudioProcessorEditor::flashClick (BarButton& button)
{
    clickFlash.setFillColour (juce::Colours::white);
    const auto& corners = button.getCorners();
    clickFlash.setCornerRadius (corners.radius, corners.topLeft, corners.topRight, corners.bottomLeft,
                                corners.bottomRight);

    // It is removed from its old parent first, so it is only ever a child of one component.
    if (auto* parent = button.getParentComponent(); clickFlash.getParentComponent() != parent && parent != nullptr)
    {
        if (auto* previous = clickFlash.getParentComponent())
            previous->removeChildComponent (&clickFlash);
        parent->addAndMakeVisible (clickFlash);
    }

    // A button's bounds are in its parent's coordinates, which is why the flash must share that
    // parent.
    clickFlash.setBounds (button.getBounds());
    clickFlash.toFront (false);
    clickFlash.flash (60, 260, 0.4f, 1);
}

void QuarnAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    // Clicks that arrive during teardown are ignored.
    if (isClosing)
        return;

    // The preset display opens the browser and gets no flash.
    if (auto* bar = dynamic_cast<BarButton*> (button); bar != nullptr && bar != &presetDisplay)
        flashClick (*bar);

    auto& exchange = audioProcessor.getEditorExchange();
    // cycle advances a stored choice modulo count and returns the new value; e.g. count 3 walks 0,
    // 1, 2, 0. A negative stored value gives a negative remainder, which is stored and returned as
    // 0.
    const auto cycle = [] (std::atomic<int>& setting, int count)
    {
        const auto next = (setting.load (std::memory_order_relaxed) + 1) % count;
        setting.store (next < 0 ? 0 : next, std::memory_order_relaxed);
        return next < 0 ? 0 : next;
    };

    if (button == &slotAButton || button == &slotBButton)
    {
        // After the switch, the preset display and the state captions are redrawn from the new
        // slot.
        if (button == &slotAButton)
            audioProcessor.getSlots().switchToSlotA();
        else
            audioProcessor.getSlots().switchToSlotB();

        updatePresetDisplay();
        refreshStateCaptions();
    }
    else if (button == &prevPresetButton || button == &nextPresetButton)
    {
        // Previous steps by -1 and next by +1.
        stepPreset (button == &prevPresetButton ? -1 : 1);
    }
    else if (button == &presetDisplay)
    {
        togglePresetBrowser();
    }
    else if (button == &manualButton)
    {
        EditorLinks::open (EditorLinks::manualAddress());
    }
    else if (button == &websiteButton)
    {
        EditorLinks::open (EditorLinks::websiteAddress());
    }
    else if (button == &shortcutsButton)
    {
        audioProcessor.setShortcutsEnabled (!audioProcessor.areShortcutsEnabled());
        updateShortcutsButton();
    }
    else if (button == &clipOneButton)
    {
        // Clip shapes cycle through three values and the filter type through two. These live in
        // the editor exchange's atomics rather than in parameters, so the host sees no gesture.
        updateClipShapeButton (clipOneButton, "ONE", cycle (exchange.clipShapeOne, 3));
    }
    else if (button == &clipTwoButton)
    {
        updateClipShapeButton (clipTwoButton, "TWO", cycle (exchange.clipShapeTwo, 3));
    }
    else if (button == &filterTypeButton)
    {
        cycle (exchange.inputFilterType, 2);
        updateFilterTypeButton();
    }
    else if (button == &modeButton)
    {
        // Mode toggles: 0 becomes 1 and anything else becomes 0. The button then shows the raw
        // value read back after the change.
        changeParameterWithGesture (ParameterIds::mode, rawParameterInt (ParameterIds::mode) == 0 ? 1.0f : 0.0f);
        updateModeButton (rawParameterInt (ParameterIds::mode));
    }
    else if (button == &safeLimiterButton)
    {
        // The safe limiter steps 0, 1, 2, 0.
        changeParameterWithGesture (ParameterIds::safeLimiterMode,
                                    (float)((rawParameterInt (ParameterIds::safeLimiterMode) + 1) % 3));
        updateSafeLimiterButton (rawParameterInt (ParameterIds::safeLimiterMode));
    }
    else if (button == &linkModeButton && linkModeButton.isEnabled())
    {
        // The link mode alternates between 0 and 1, and only while its button is enabled.
        changeParameterWithGesture (ParameterIds::clampLinkMode,
                                    (float)((rawParameterInt (ParameterIds::clampLinkMode) + 1) % 2));
        updateLinkModeButton();
    }
}

// Sends the change as one begin/set/end gesture, so the host records it as a single user edit.
// newValue is in the parameter's own range and is converted to 0..1.
void QuarnAudioProcessorEditor::changeParameterWithGesture (const char* id, float newValue)
{
    auto& tree = audioProcessor.getParameterState();
    auto* parameter = tree.getParameter (id);
    // An unknown id changes nothing.
    if (parameter == nullptr || tree.getRawParameterValue (id) == nullptr)
        return;

    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (newValue));
    parameter->endChangeGesture();
}

// Any thread, the audio thread included: only atomics and a trigger, the value before its flag.
void QuarnAudioProcessorEditor::parameterChanged (const juce::String& parameterID, float newValue)
{
    if (isClosing)
        return;

    if (parameterID == ParameterIds::bypassOn)
    {
        // Any value over 0.5 counts as on.
        pendingBypassOn = newValue > 0.5f;
        bypassUpdatePending = true;
    }
    else if (parameterID == ParameterIds::grit)
    {
        pendingGritOn = newValue > 0.5f;
        gritUpdatePending = true;
    }
    else if (parameterID == ParameterIds::clampLinkMode)
    {
        // These three carry no value, because the async update reads the raw parameter itself.
        linkModeUpdatePending = true;
    }
    else if (parameterID == ParameterIds::mode)
    {
        modeUpdatePending = true;
    }
    else if (parameterID == ParameterIds::safeLimiterMode)
    {
        safeLimiterUpdatePending = true;
    }
    else
    {
        // Other parameters trigger no update.
        return;
    }

    // Many changes before the message thread runs collapse into one handleAsyncUpdate.
    triggerAsyncUpdate();
}

void QuarnAudioProcessorEditor::handleAsyncUpdate()
{
    if (isClosing)
        return;

    // Each flag is cleared as it is read, so a change arriving after this point sets it again and
    // triggers another update.
    const auto bypass = bypassUpdatePending.exchange (false);
    const auto grit = gritUpdatePending.exchange (false);
    const auto link = linkModeUpdatePending.exchange (false);
    const auto mode = modeUpdatePending.exchange (false);
    const auto limiter = safeLimiterUpdatePending.exchange (false);

    // The dimmer is redrawn only when the wanted state differs from the one shown, so repeated
    // automation of the same value does not restart its fade.
    if (bypass && pendingBypassOn.load() != bypassDimmerShown)
        showBypassDimmer (pendingBypassOn.load());

    if (grit)
    {
        const auto gritOn = pendingGritOn.load();
        // The grit face is switched only once its background exists, while the text colours follow
        // in either case.
        if (gritBackground != nullptr)
            showGritFace (gritOn, true);
        applyGritTextColours (gritOn);
    }

    if (link)
        updateLinkModeButton();
    if (mode)
        updateModeButton (rawParameterInt (ParameterIds::mode));
    if (limiter)
        updateSafeLimiterButton (rawParameterInt (ParameterIds::safeLimiterMode));

    refreshZOrder();
}

void QuarnAudioProcessorEditor::showBypassDimmer (bool on)
{
    // The state is recorded first, so the next async update compares against it.
    bypassDimmerShown = on;

    if (on)
    {
        // The dimmer is raised before it fades in, then any visible panels go above it, and
        // finally the top dialog goes above everything.
        bypassDimmer.toFront (false);
        bypassDimmer.fadeInAndHold (150, 0.8f);
        if (optionsPanel.isVisible())
            bringToFrontKeepingTypedFocus (optionsPanel);
        if (infoPanel.isVisible())
            infoPanel.toFront (false);
    }
    else
    {
        bypassDimmer.fadeOut (150);
    }

    dialogs.bringTopDialogToFront();
}

// A restore, a paste, a slot operation or a layout change: everything that shows the state.
void QuarnAudioProcessorEditor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Only the processor's own messages are handled.
    if (isClosing || source != &audioProcessor)
        return;

    const auto counter = audioProcessor.getStateChangeCount();
    // An unchanged counter means the state was already shown, so a repeated broadcast does
    // nothing.
    if (counter == lastStateChangeCount)
        return;

    lastStateChangeCount = counter;
    updatePresetDisplay();
    refreshStateCaptions();
    refreshZOrder();
    repaint();
}

void QuarnAudioProcessorEditor::componentVisibilityChanged (juce::Component& component)
{
    // Only call-out boxes matter here. The hover release is posted to run later, and the
    // SafePointer skips it if the editor is deleted in the meantime.
    if (isClosing || dynamic_cast<juce::CallOutBox*> (&component) == nullptr)
        return;

    juce::MessageManager::callAsync (
        [safe = juce::Component::SafePointer<QuarnAudioProcessorEditor> (this)]
        {
            if (safe != nullptr)
                safe->releasePresetButtonsHover();
        });
}

void QuarnAudioProcessorEditor::componentBeingDeleted (juce::Component& component)
{
    if (isClosing)
        return;

    if (&component == presetCallout.getComponent())
        presetCallout = nullptr;
    if (&component == slotMenuCallout.getComponent())
        slotMenuCallout = nullptr;

    // Hover is released here whether or not the deleted component was one of the call-outs.
    releasePresetButtonsHover();
}

void QuarnAudioProcessorEditor::releasePresetButtonsHover()
{
    // While the preset call-out is still on screen, the buttons keep their hover lock.
    if (auto* callout = presetCallout.getComponent(); callout != nullptr && callout->isShowing())
        return;

    // All three preset buttons lose the lock together.
    for (auto* button : {&prevPresetButton, &presetDisplay, &nextPresetButton})
        button->getProperties().set ("menuHoverLock", false);

    const auto mouse = juce::Desktop::getInstance().getMainMouseSource().getScreenPosition().roundToInt();
    // Only buttons not under the mouse settle to rest, so the one under it keeps its hover look.
    for (auto* button : {&prevPresetButton, &presetDisplay, &nextPresetButton})
        if (!button->getScreenBounds().contains (mouse))
            button->animateHoverToRest();
}
