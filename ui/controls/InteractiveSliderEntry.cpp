// InteractiveSlider's in-place value entry: the capsule over a fader's caption, the label across
// a knob, and what a typed value does to the slider.
#include "ui/common/UiClock.h"
#include "ui/controls/InlineEditLabel.h"
#include "ui/controls/InlineInputCapsule.h"
#include "ui/controls/InteractiveSlider.h"

// Double-click chooses the entry by whether the slider has a value label. With one, a capsule
// floats over that label. Without one, an editable label is laid across the slider itself.
void InteractiveSlider::mouseDoubleClick (const juce::MouseEvent&)
{
    if (valueLabel != nullptr)
        openCapsule();
    else
        openInlineLabel();
}

void InteractiveSlider::openCapsule()
{
    // While a capsule is open, a further double-click does nothing, so a slider never has two
    // capsules at once.
    if (activeCapsule != nullptr)
        return;

    // Stops the caption/value swap animation and fades the value out. The label is made visible
    // but fully transparent, so its bounds still place the capsule while the capsule is the only
    // thing seen there.
    stopTimer();
    swapState = idle;
    mouseReleased = false;
    valueAlpha = 0.0f;
    inlineEditing = true;

    auto& label = *valueLabel;
    label.setAlpha (0.0f);
    label.setVisible (true);

    // The capsule is shown in the label's parent so that label.getBounds() is in the host's
    // coordinates. A label without a parent falls back to this slider.
    auto* host = label.getParentComponent() != nullptr ? label.getParentComponent() : this;

    auto* capsule = new InlineInputCapsule();
    activeCapsule = capsule;
    capsule->onCommit = [this] (const juce::String& text) { commitCapsuleText (text); };
    capsule->onCancel = [this] { cancelCapsuleEdit(); };
    // Clearing activeCapsule when the capsule closes lets a later double-click open a new one.
    capsule->onClosed = [this] { activeCapsule = nullptr; };
    capsule->show (host, label.getBounds(), findColour (juce::Slider::textBoxTextColourId));
}

void InteractiveSlider::openInlineLabel()
{
    inlineEditing = true;
    restoreValueLabel();

    inlineLabel = std::make_unique<InlineEditLabel>();
    auto& label = *inlineLabel;
    label.textColour = findColour (juce::Slider::textBoxTextColourId);
    label.fontHeight = valueFontHeight;
    label.fontFamily = valueFontFamily;
    label.fontStyle = valueFontStyle;
    addAndMakeVisible (label);

    const juce::Font font (juce::FontOptions (valueFontFamily, valueFontHeight, valueFontStyle));
    // The line is the font's rounded height plus 2 px, centred vertically. For example, a 14.6 px
    // font gives 17 px; on a 40 px slider the top is (40 - 17) / 2 = 11. The jmax keeps y at 0 on
    // a slider shorter than the line.
    const auto line = juce::roundToInt (font.getHeight()) + 2;
    label.setBounds (0, juce::jmax ((getHeight() - line) / 2, 0), getWidth(), juce::jmax (line, 0));

    label.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    label.setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
    label.setColour (juce::Label::textColourId, label.textColour);
    label.setJustificationType (juce::Justification::centred);
    label.setFont (font);
    // Label and editor start empty rather than holding the current value, so typing enters a fresh
    // number.
    label.setText ({}, juce::dontSendNotification);
    label.setEditable (true, true, true);
    label.showEditor();

    if (auto* editor = label.getCurrentTextEditor())
    {
        editor->setText ({}, false);
        editor->setCaretPosition (0);
        // The focus claimed here is released in commitInlineLabel.
        entryFocus.claim (*editor);
        editor->setMultiLine (false, true);
        editor->setReturnKeyStartsNewLine (false);
        editor->setCaretVisible (true);
        editor->setColour (juce::CaretComponent::caretColourId, label.textColour);
        editor->setBorder ({});
        editor->setJustification (juce::Justification::centred);
        // Centres the editor's font inside the label. For example, a 17 px label with a 14.6 px
        // font gives round(1.2) = 1 px.
        const auto indent = juce::roundToInt (((float)label.getHeight() - editor->getFont().getHeight()) / 2.0f);
        editor->setIndents (0, juce::jmax (0, indent));
    }

    // The value is committed whenever the editor hides, whatever closed it.
    label.onEditorHide = [this, &label] { commitInlineLabel (label); };
}

// One begin and end gesture around each typed value, as a drag has, so hosts record it.
void InteractiveSlider::setValueFromEntry (const juce::String& text)
{
    auto value = getValueFromText (text);
    // Turns a -0.0 result into 0.0, so a typed "-0" stores and shows plain zero.
    if (juce::exactlyEqual (value, 0.0))
        value = 0.0;

    // No gesture is opened when the typed value equals the current one.
    if (!juce::exactlyEqual (value, getValue()))
    {
        // The notification begins a drag gesture here and ends it when it leaves scope, around the
        // synchronous setValue.
        const ScopedDragNotification gesture (*this);
        setValue (value, juce::sendNotificationSync);
    }
}

void InteractiveSlider::commitCapsuleText (const juce::String& text)
{
    // The value is set first so that valueText() below reads the new value.
    setValueFromEntry (text);
    inlineEditing = false;

    if (auto* label = valueLabel.getComponent())
    {
        label->setText (valueText(), juce::dontSendNotification);
        label->setAlpha (0.0f);
        valueAlpha = 0.0f;
        mouseReleased = true;
        // The value fades back in through the swap state machine, ticked every swapTickMs.
        enterSwapState (valueFadingIn, UiClock::now());
        startTimer (swapTickMs);
    }
}

// Cancelling leaves the value untouched, restores the caption text if there is one, and fades the
// caption in.
void InteractiveSlider::cancelCapsuleEdit()
{
    inlineEditing = false;

    if (auto* label = valueLabel.getComponent())
    {
        if (captionText.isNotEmpty())
            label->setText (captionText, juce::dontSendNotification);
        label->setAlpha (0.0f);
        enterSwapState (captionFadingIn, UiClock::now());
        startTimer (swapTickMs);
    }
}

// The label runs this while its editor closes, on every path with the editor's contents already
// copied or discarded, and checks for its own deletion afterwards: so it may go here.
void InteractiveSlider::commitInlineLabel (InlineEditLabel& label)
{
    entryFocus.release();
    setValueFromEntry (label.getText().trim());

    inlineEditing = false;
    // The value is shown at once, and the timer restarts at overlayHoldMs with a fresh fade, so
    // the overlay holds before fading.
    showValueNow();
    stopTimer();
    overlayFadeStarted = false;
    startTimer (overlayHoldMs);

    // The label is destroyed only if it is still the slider's current one. A label already
    // replaced is left alone.
    if (inlineLabel.get() == &label)
    {
        removeChildComponent (&label);
        inlineLabel.reset();
    }
}

// Tears down whichever editor is open without committing or cancelling.
void InteractiveSlider::dismissInlineEditors()
{
    if (auto* capsule = activeCapsule.getComponent())
    {
        capsule->stopTimer();
        // Callbacks are cleared before deletion so that destroying the capsule cannot call back
        // into the slider.
        capsule->onCommit = nullptr;
        capsule->onCancel = nullptr;
        capsule->onClosed = nullptr;
        capsule->setVisible (false);
        delete capsule;
        activeCapsule = nullptr;
    }

    if (inlineLabel != nullptr)
    {
        // Cleared first so that removing the label commits no text.
        inlineLabel->onEditorHide = nullptr;
        inlineLabel->setVisible (false);
        removeChildComponent (inlineLabel.get());
        inlineLabel.reset();
    }

    inlineEditing = false;
    restoreValueLabel();
    stopTimer();
}
