#include "ui/controls/InlineInputCapsule.h"

#include "ui/common/UiClock.h"
#include "ui/look/UiFonts.h"

namespace
{
constexpr int tickMs = 16;
constexpr int sideMargin = 8;
constexpr float fontHeight = 26.0f;
} // namespace

InlineInputCapsule::InlineInputCapsule()
{
    setVisible (false);
    setAlpha (0.0f);
    setOpaque (false);
    setInterceptsMouseClicks (true, true);
}

InlineInputCapsule::~InlineInputCapsule()
{
    if (listening)
        juce::Desktop::getInstance().removeGlobalMouseListener (this);
    stopTimer();
}

void InlineInputCapsule::show (juce::Component* host, juce::Rectangle<int> area, juce::Colour textColour)
{
    juce::Desktop::getInstance().addGlobalMouseListener (this);
    listening = true;

    host->addAndMakeVisible (this);
    setBounds (area.getX() + area.getWidth() / 2 - width / 2, area.getY() + area.getHeight() / 2 - height / 2, width,
               height);

    const auto font = UiFonts::jost (fontHeight);
    const auto line = juce::roundToInt (font.getHeight()) + 2;
    addAndMakeVisible (editor);
    editor.setBounds (sideMargin, juce::jmax ((height - line) / 2, 0), width - 2 * sideMargin, juce::jmax (line, 0));

    editor.setOpaque (false);
    editor.setJustification (juce::Justification::centred);
    editor.setMultiLine (false, true);
    editor.setReturnKeyStartsNewLine (false);
    editor.setScrollbarsShown (false);
    editor.setSelectAllWhenFocused (false);
    editor.setFont (font);

    // Its menu opens in a window of its own, where a click would count as a click outside.
    editor.setPopupMenuEnabled (false);

    for (auto id : {juce::TextEditor::backgroundColourId, juce::TextEditor::outlineColourId,
                    juce::TextEditor::highlightColourId, juce::TextEditor::focusedOutlineColourId})
        editor.setColour (id, juce::Colours::transparentBlack);
    for (auto id : {(int)juce::TextEditor::textColourId, (int)juce::CaretComponent::caretColourId,
                    (int)juce::TextEditor::highlightedTextColourId})
        editor.setColour (id, textColour);

    editor.setText ({}, false);
    editor.setCaretVisible (true);

    editor.onReturnKey = [this] { commit(); };
    editor.onEscapeKey = [this] { cancel(); };
    // The focus moving elsewhere in the application commits; the window losing the system's focus
    // does not: a click-to-focus window manager takes it away and back around every click, and
    // the window gives it back to the entry.
    editor.onFocusLost = [this]
    {
        if (juce::Component::getCurrentlyFocusedComponent() != nullptr && !editor.hasKeyboardFocus (false))
            commit();
    };

    // Visible (at alpha 0) first: only a showing field can take the keyboard focus.
    setVisible (true);
    focusClaim.claim (editor);
    capsulePhase = fadingIn;
    phaseStartMs = UiClock::now();
    startTimer (tickMs);
    toFront (true);
}

void InlineInputCapsule::commit()
{
    close (true);
}

void InlineInputCapsule::cancel()
{
    close (false);
}

// Acts once: Return, Escape, focus loss and outside clicks that follow during the fade-out find
// the capsule already closing.
void InlineInputCapsule::close (bool committed)
{
    if (capsulePhase == fadingOut)
        return;

    focusClaim.release();
    if (listening)
        juce::Desktop::getInstance().removeGlobalMouseListener (this);
    listening = false;

    capsulePhase = fadingOut;
    phaseStartMs = UiClock::now();
    startTimer (tickMs);

    if (committed)
    {
        if (onCommit != nullptr)
            onCommit (editor.getText().trim());
    }
    else if (onCancel != nullptr)
    {
        onCancel();
    }
}

// The press's own screen position, not the pointer's position by the time the event arrives.
void InlineInputCapsule::mouseDown (const juce::MouseEvent& e)
{
    if (!getScreenBounds().contains (e.getScreenPosition()))
        commit();
}

void InlineInputCapsule::timerCallback()
{
    if (capsulePhase == fadingIn)
    {
        const auto p = UiClock::progress (phaseStartMs, fadeInMs);
        setAlpha (p);
        if (p >= 1.0f)
        {
            capsulePhase = shown;
            stopTimer();
        }
    }
    else if (capsulePhase == fadingOut)
    {
        const auto p = UiClock::progress (phaseStartMs, fadeOutMs);
        setAlpha (1.0f - p);
        if (p >= 1.0f)
        {
            stopTimer();
            if (onClosed != nullptr)
                onClosed();
            delete this;
        }
    }
}
