/*
 * Implements the slider's value texts, typed values, drag handling and value display.
 * getTextFromValue and getValueFromText format and parse values, mapping the filters named by the
 * "filterParam" property to their OFF ends. A press fixes the drag's sensitivity by Shift and
 * records where the drag starts; followShift then moves later events so that a change of Shift
 * keeps the value where it is. The value then shows through one of two timer-driven paths, chosen
 * by whether a label is set: a caption swap stepped through LabelSwapState by tickLabelSwap, or an
 * overlay faded out by tickOverlayFade.
 */
#include "ui/controls/InteractiveSlider.h"

#include "parameters/NumberText.h"
#include "parameters/ParameterIds.h"
#include "parameters/ValueMappings.h"
#include "ui/common/UiClock.h"
#include "ui/controls/InlineEditLabel.h"
#include "ui/controls/InlineInputCapsule.h"
#include "ui/look/UiFonts.h"

#include <cmath>

namespace
{
// The input filters work from 10 Hz to 20 kHz; typed numbers beyond either end mean off.
constexpr double filterLowestHz = 10.0;
constexpr double filterHighestHz = 20000.0;

// How JUCE measures a drag from the press for a slider, or none where a drag does not count
// pixels from the press (velocity drags, linear sliders that jump to the mouse, circular knobs).
enum class DragAxis
{
    none,
    horizontal,
    vertical,
    both
};

DragAxis relativeDragAxis (const juce::Slider& slider, juce::ModifierKeys mods)
{
    const bool swapped =
        slider.getVelocityModeIsSwappable() && mods.testFlags (juce::ModifierKeys::ctrlAltCommandModifiers);
    // A velocity drag is in effect when the mode and the modifier swap disagree: velocity mode
    // without the swap, or the swap without velocity mode. Neither counts pixels from the press.
    if (slider.getVelocityBasedMode() != swapped)
        return DragAxis::none;

    using S = juce::Slider;
    const auto style = slider.getSliderStyle();
    // Linear sliders that snap to the mouse set the value from the pointer's position, not from
    // the distance moved, so they fall through to none.
    const bool followsMouse = slider.getSliderSnapsToMousePosition();

    if (style == S::RotaryHorizontalVerticalDrag)
        return DragAxis::both;
    if (style == S::RotaryHorizontalDrag || (!followsMouse && (style == S::LinearHorizontal || style == S::LinearBar)))
        return DragAxis::horizontal;
    if (style == S::RotaryVerticalDrag ||
        (!followsMouse && (style == S::LinearVertical || style == S::LinearBarVertical)))
        return DragAxis::vertical;
    return DragAxis::none;
}

// Gives signed pixels in the direction that raises the value. Up raises it, so y is negated; for
// both axes the two add, e.g. a move of (10, -5) counts 15.
float dragDistance (DragAxis axis, juce::Point<float> moved)
{
    switch (axis)
    {
    case DragAxis::horizontal:
        return moved.x;
    case DragAxis::vertical:
        return -moved.y;
    case DragAxis::both:
        return moved.x - moved.y;
    case DragAxis::none:
        break;
    }
    return 0.0f;
}

// "-0", "-0.00": a value that rounds to zero shows no sign.
juce::String withoutNegativeZero (const juce::String& text)
{
    // Only a minus followed by nothing but zeros and points loses its sign, so "-0.01" keeps it.
    if (text.startsWithChar ('-') && text.substring (1).containsOnly ("0."))
        return text.substring (1);
    return text;
}
} // namespace

InteractiveSlider::InteractiveSlider()
    : valueFontFamily (UiFonts::jostName())
{
    // No built-in text box: the value shows in the overlay or in the caption label.
    setTextBoxIsEditable (false);
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    setPaintingIsUnclipped (false);
}

// Any open value entry is closed first, so that none is left open once the slider is gone.
InteractiveSlider::~InteractiveSlider()
{
    dismissInlineEditors();
    stopTimer();
}

// An unset property gives an empty string, which matches neither filter id.
juce::String InteractiveSlider::getFilterParam() const
{
    return getProperties()["filterParam"].toString();
}

juce::String InteractiveSlider::getTextFromValue (double value)
{
    const auto filter = getFilterParam();

    // The value is snapped before the comparison, so any value whose snap lands exactly on the off
    // value reads OFF.
    if (filter == ParameterIds::inputHpf &&
        juce::exactlyEqual (snapHpfValue ((float)value), ValueMappings::hpfOffValue))
        return "OFF";

    if (filter == ParameterIds::inputLpf &&
        juce::exactlyEqual (snapLpfValue ((float)value), ValueMappings::lpfOffValue))
        return "OFF";

    // Whole-number sliders round first and show no decimals, e.g. 2.6 shows as "3"; the others
    // show valueDecimals places.
    const int decimals = wholeNumberValues ? 0 : valueDecimals;
    const double shown = wholeNumberValues ? std::round (value) : value;
    return withoutNegativeZero (juce::String (shown, decimals));
}

double InteractiveSlider::getValueFromText (const juce::String& text)
{
    const auto current = getValue();
    const auto trimmed = text.trim();
    const auto filter = getFilterParam();
    const bool highPass = filter == ParameterIds::inputHpf;
    const bool lowPass = filter == ParameterIds::inputLpf;

    if (trimmed.isEmpty())
        return current;

    // OFF is accepted in any letter case, but only on the two filter sliders; on any other slider
    // it fails the number parse and keeps the value.
    if (trimmed.equalsIgnoreCase ("off") && (highPass || lowPass))
        return highPass ? ValueMappings::hpfOffValue : ValueMappings::lpfOffValue;

    // Anything but a number keeps the value: a typo must never move a filter to an end.
    const auto number = NumberText::typedNumber (trimmed);
    if (!number.has_value())
        return current;

    // Below 10 Hz the high-pass goes off, e.g. typing 5 gives hpfOffValue; 10 Hz and above snap to
    // the high-pass steps.
    if (highPass)
        return *number < filterLowestHz ? ValueMappings::hpfOffValue : snapHpfValue ((float)*number);

    // Above 20 kHz the low-pass goes off, e.g. typing 25000; any other number snaps to the
    // low-pass steps.
    if (lowPass)
        return *number > filterHighestHz ? ValueMappings::lpfOffValue : snapLpfValue ((float)*number);

    // Rounds to the shown precision, then clamps to the range, e.g. with 2 decimals 1.2345 becomes
    // 1.23, and on a 0 to 1 range 7 becomes 1.
    const auto scale = std::pow (10.0, wholeNumberValues ? 0 : valueDecimals);
    return juce::jlimit (getMinimum(), getMaximum(), std::round (*number * scale) / scale);
}

// juce::Slider declares getTextFromValue non-const; the override here only reads the slider.
juce::String InteractiveSlider::valueText() const
{
    return const_cast<InteractiveSlider*> (this)->getTextFromValue (getValue());
}

// The caption is taken from a label only while none is remembered, so a later label keeps the
// first caption.
void InteractiveSlider::setValueLabel (juce::Label* label)
{
    valueLabel = label;
    if (label != nullptr && captionText.isEmpty())
        captionText = label->getText();
}

void InteractiveSlider::setValueFont (const juce::String& family, int styleFlags)
{
    valueFontFamily = family;
    valueFontStyle = styleFlags;
}

juce::Font InteractiveSlider::makeValueFont() const
{
    return makeValueFont (valueFontFamily, valueFontHeight, valueFontStyle);
}

// Families are matched by name, ignoring case. A name containing Jost gets the Jost face whatever
// the style flags; one containing Montserrat gets the bold face when the bold flag is set and the
// medium face otherwise; any other is built from the name, height and flags as given.
juce::Font InteractiveSlider::makeValueFont (const juce::String& family, float height, int styleFlags)
{
    const auto lower = family.toLowerCase();

    if (lower.contains (UiFonts::jostName().toLowerCase()))
        return UiFonts::jost (height);

    if (lower.contains ("montserrat"))
        return (styleFlags & juce::Font::bold) != 0 ? UiFonts::bold (height) : UiFonts::medium (height);

    return juce::Font (juce::FontOptions (family, height, styleFlags));
}

// Null once the capsule has deleted itself, as the pointer is a SafePointer.
InlineInputCapsule* InteractiveSlider::getActiveCapsule() const noexcept
{
    return activeCapsule.getComponent();
}

InteractiveSlider::InlineEditLabel* InteractiveSlider::getInlineLabel() const noexcept
{
    return inlineLabel.get();
}

//==============================================================================
void InteractiveSlider::mouseDown (const juce::MouseEvent& e)
{
    // A press on this slider while its value is being typed commits the text first, in a gesture
    // of its own: left to the capsule's own outside-click handling it would come inside the drag's
    // gesture, and its end would end the drag too.
    if (auto* capsule = activeCapsule.getComponent())
        capsule->commit();

    // Shift at the press sets the sensitivity: 500 pixels across the whole range, or 4000 for a
    // fine drag.
    dragIsFine = e.mods.isShiftDown();
    setMouseDragSensitivity (dragIsFine ? fineDragPixels : dragPixels);
    // followShift measures against these when Shift changes midway; the offset starts at zero for
    // each drag.
    pressProportion = valueToProportionOfLength (getValue());
    pressPosition = lastDragPosition = e.position;
    dragOffset = {};

    // Called after the sensitivity is set, so JUCE starts the drag with it.
    juce::Slider::mouseDown (e);

    // Cuts off any hold or fade still running from an earlier touch.
    stopTimer();
    overlayFadeStarted = false;

    // With a label, the caption swaps to the value; without one, the overlay shows at full
    // strength at once.
    if (valueLabel != nullptr)
        startLabelSwap();
    else
        showValueNow();
}

void InteractiveSlider::mouseDrag (const juce::MouseEvent& e)
{
    // Runs before the sensitivity is applied, so the offset it computes matches the sensitivity
    // JUCE then uses.
    followShift (e);
    setMouseDragSensitivity (dragIsFine ? fineDragPixels : dragPixels);
    // JUCE sees each position moved by dragOffset, which stays zero until Shift changes mid-drag.
    juce::Slider::mouseDrag (e.withNewPosition (e.position + dragOffset));
}

// JUCE would measure the whole drag from the press at the new sensitivity and jump. Instead the
// events are moved so that the last position maps to the current value at the new sensitivity:
// the drag goes on from there, inside the same gesture.
void InteractiveSlider::followShift (const juce::MouseEvent& e)
{
    const bool fine = e.mods.isShiftDown();
    const auto axis = relativeDragAxis (*this, e.mods);

    // Corrects only drags that count pixels from the press, and only while thumb 0 is dragged.
    if (fine != dragIsFine && axis != DragAxis::none && getThumbBeingDragged() == 0)
    {
        const auto pixels = fine ? fineDragPixels : dragPixels;
        // wanted is the drag, at the new sensitivity, that gives the current value; counted is
        // what JUCE has counted up to the previous event. E.g. pressed at proportion 0.2, now at
        // 0.3, Shift pressed: wanted is 0.1 × 4000 = 400. If counted is 50, the offset grows by
        // 350, and the move within this event applies at the fine sensitivity.
        const auto wanted = (float)((valueToProportionOfLength (getValue()) - pressProportion) * pixels);
        const auto counted = dragDistance (axis, lastDragPosition + dragOffset - pressPosition);

        // Vertical distance counts upward, so the y offset moves the opposite way. With both axes,
        // x counts one-for-one, so x alone is corrected.
        if (axis == DragAxis::vertical)
            dragOffset.y -= wanted - counted;
        else
            dragOffset.x += wanted - counted;
    }

    // The raw position is kept; the offset is added when the distance is measured.
    dragIsFine = fine;
    lastDragPosition = e.position;
}

void InteractiveSlider::mouseUp (const juce::MouseEvent& e)
{
    juce::Slider::mouseUp (e);

    if (valueLabel != nullptr)
    {
        // If no swap is under way, the release starts one.
        if (swapState == idle)
            startLabelSwap();

        // Lets valueFadingIn go straight on to the timed hold.
        mouseReleased = true;

        // A value held through the press starts its 1500 ms hold from the release.
        if (swapState == valueHeldWhilePressed)
            enterSwapState (valueHolding, UiClock::now());

        // The timer runs again whatever the state, since mouseDown stopped it.
        startTimer (swapTickMs);
        return;
    }

    // Without a label, a single 1500 ms interval counts the hold; tickOverlayFade then moves to 33
    // ms ticks.
    showValueNow();
    stopTimer();
    overlayFadeStarted = false;
    startTimer (overlayHoldMs);
}

//==============================================================================
void InteractiveSlider::paint (juce::Graphics& g)
{
    juce::Slider::paint (g);

    // No overlay under an open value entry, and none once it has faded to nothing.
    if (!showValueOverlay || inlineEditing || valueAlpha <= 0.0f)
        return;

    auto colour = findColour (juce::Slider::textBoxTextColourId);
    // The fade scales the text colour's own alpha, e.g. alpha 200 at valueAlpha 0.5 draws at 100.
    const auto alpha = juce::jmin (255, juce::roundToInt ((float)colour.getAlpha() * valueAlpha));
    g.setColour (colour.withAlpha ((juce::uint8)alpha));
    g.setFont (makeValueFont());

    // The text sits centred in a box 6 pixels taller than the font, e.g. a 26-pixel font gives a
    // 32-pixel box at (height - 32) / 2.
    const auto boxHeight = juce::roundToInt (valueFontHeight + 6.0f);
    g.drawFittedText (valueText(), 0, (getHeight() - boxHeight) / 2, getWidth(), boxHeight,
                      juce::Justification::centred, 1, 0.0f);
}

void InteractiveSlider::valueChanged()
{
    repaint();

    // The label follows the value only while it shows it, so a caption being shown is never
    // overwritten.
    if (!inlineEditing && valueLabel != nullptr && valueAlpha > 0.0f)
        valueLabel->setText (valueText(), juce::dontSendNotification);
}

//==============================================================================
void InteractiveSlider::showValueNow()
{
    // Stops any hold or fade, then shows the value at full strength in the overlay and in the
    // label, if the label still exists.
    stopTimer();
    overlayFadeStarted = false;
    valueAlpha = 1.0f;

    if (auto* label = valueLabel.getComponent())
    {
        label->setText (valueText(), juce::dontSendNotification);
        label->setAlpha (1.0f);
        label->setVisible (true);
    }

    repaint();
}

void InteractiveSlider::restoreValueLabel()
{
    // Hides the overlay and shows the label at full opacity; with no caption remembered, the label
    // keeps its text.
    valueAlpha = 0.0f;

    if (auto* label = valueLabel.getComponent())
    {
        if (captionText.isNotEmpty())
            label->setText (captionText, juce::dontSendNotification);
        label->setAlpha (1.0f);
        label->setVisible (true);
    }

    repaint();
}

void InteractiveSlider::startLabelSwap()
{
    auto* label = valueLabel.getComponent();
    if (label == nullptr)
        return;

    const auto now = UiClock::now();

    // A press while the value is fully held only starts the hold over; the release restarts the
    // timer.
    if (swapState == valueHolding && label->getAlpha() >= 0.99f && valueAlpha >= 0.99f)
    {
        swapPhaseStartMs = now;
        return;
    }

    // Any other press restarts the swap from the caption at full opacity, even midway through a
    // fade, and clears the released flag until the next mouseUp.
    if (captionText.isNotEmpty())
        label->setText (captionText, juce::dontSendNotification);
    label->setAlpha (1.0f);
    valueAlpha = 0.0f;
    mouseReleased = false;
    enterSwapState (captionFadingOut, now);
    startTimer (swapTickMs);
}

// Each state times itself from the moment it is entered; the tick's elapsed counts from here.
void InteractiveSlider::enterSwapState (LabelSwapState state, juce::uint32 now)
{
    swapState = state;
    swapPhaseStartMs = now;
}

void InteractiveSlider::timerCallback()
{
    // One timer serves both displays. If the watched label is destroyed, the SafePointer turns
    // null and the overlay path takes over.
    if (valueLabel != nullptr)
        tickLabelSwap();
    else
        tickOverlayFade();
}

void InteractiveSlider::tickLabelSwap()
{
    // An open value entry stops the timer and leaves the state where it stands.
    if (inlineEditing)
    {
        stopTimer();
        return;
    }

    // timerCallback calls this only while valueLabel is set.
    auto& label = *valueLabel;
    const auto now = UiClock::now();
    // Unsigned milliseconds since the state was entered. progress clamps them to 0 to 1 of a
    // phase's length, e.g. 25 ms into the 50 ms value fade-in gives 0.5.
    const auto elapsed = now - swapPhaseStartMs;
    const auto progress = [elapsed] (int durationMs)
    { return juce::jlimit (0.0f, 1.0f, (float)elapsed / (float)durationMs); };

    switch (swapState)
    {
    // The caption fades out over 100 ms, then the label switches to the value text at alpha 0.
    case captionFadingOut:
    {
        const auto p = progress (captionFadeOutMs);
        valueAlpha = 0.0f;
        label.setAlpha (1.0f - p);
        if (p >= 1.0f)
        {
            label.setText (valueText(), juce::dontSendNotification);
            label.setAlpha (0.0f);
            enterSwapState (valueFadingIn, now);
        }
        break;
    }
    case valueFadingIn:
    {
        const auto p = progress (valueFadeInMs);
        valueAlpha = p;
        label.setAlpha (p);
        // At full strength the value starts its timed hold if the mouse is already up, or waits
        // for the release otherwise.
        if (p >= 1.0f)
            enterSwapState (mouseReleased ? valueHolding : valueHeldWhilePressed, now);
        break;
    }
    case valueHeldWhilePressed:
        valueAlpha = 1.0f;
        label.setAlpha (1.0f);
        if (mouseReleased)
            enterSwapState (valueHolding, now);
        break;
    case valueHolding:
        valueAlpha = 1.0f;
        label.setAlpha (1.0f);
        // The hold runs 1500 ms from entering this state, or from the last press that restarted
        // it.
        if (elapsed >= (juce::uint32)valueHoldMs)
            enterSwapState (valueFadingOut, now);
        break;
    case valueFadingOut:
    {
        const auto p = progress (valueFadeOutMs);
        valueAlpha = 1.0f - p;
        label.setAlpha (1.0f - p);
        if (p >= 1.0f)
        {
            // The caption returns at alpha 0 and fades in over 50 ms; with no caption remembered,
            // the value text stays.
            if (captionText.isNotEmpty())
                label.setText (captionText, juce::dontSendNotification);
            label.setAlpha (0.0f);
            valueAlpha = 0.0f;
            enterSwapState (captionFadingIn, now);
        }
        break;
    }
    case captionFadingIn:
    {
        const auto p = progress (captionFadeInMs);
        label.setAlpha (p);
        if (p >= 1.0f)
        {
            stopTimer();
            enterSwapState (idle, now);
        }
        break;
    }
    case idle:
    default:
        stopTimer();
        break;
    }

    // Repaints each tick so that the overlay, where one is drawn, follows valueAlpha.
    repaint();
}

// Without a label: the first tick comes when the hold after the release is over and starts the
// fade; the later ones fade the overlay out.
void InteractiveSlider::tickOverlayFade()
{
    if (!overlayFadeStarted)
    {
        // The 1500 ms hold ends here: the fade clock starts and the timer moves to 33 ms ticks.
        overlayFadeStarted = true;
        overlayFadeStartMs = UiClock::now();
        startTimer (overlayFadeTickMs);
        return;
    }

    const auto elapsed = UiClock::now() - overlayFadeStartMs;
    // A linear fade over 500 ms, e.g. 250 ms in gives 0.5.
    valueAlpha = juce::jlimit (0.0f, 1.0f, 1.0f - (float)elapsed / (float)overlayFadeMs);
    repaint();

    // At the end restoreValueLabel puts the caption back, if a label exists, and leaves valueAlpha
    // at 0.
    if (elapsed >= (juce::uint32)overlayFadeMs)
    {
        stopTimer();
        restoreValueLabel();
    }
}
