#pragma once

#include "ui/common/FocusClaim.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The fader's value entry: a small field laid over the fader's caption that fades in, takes the
// keyboard focus and closes on Return, Escape, the focus moving elsewhere in the application or a
// click anywhere outside it, committing or cancelling exactly once. It paints nothing but its text and caret, belongs
// to no one and deletes itself once faded out (or is deleted by its slider). Message thread only.
class InlineInputCapsule : public juce::Component, public juce::Timer
{
public:
    enum CapsulePhase
    {
        fadingIn = 0,
        shown,
        fadingOut
    };

    static constexpr int width = 64;
    static constexpr int height = 32;
    static constexpr int fadeInMs = 50;
    static constexpr int fadeOutMs = 50;

    InlineInputCapsule();
    ~InlineInputCapsule() override;

    // Adds the capsule to the host, centred on the area (in the host's coordinates), and opens it.
    void show (juce::Component* host, juce::Rectangle<int> area, juce::Colour textColour);

    void commit();
    void cancel();

    // Every press in the application's windows, through the global mouse listener.
    void mouseDown (const juce::MouseEvent& e) override;
    void timerCallback() override;

    CapsulePhase getPhase() const noexcept { return capsulePhase; }
    juce::TextEditor& getEditor() noexcept { return editor; }

    std::function<void (const juce::String&)> onCommit;
    std::function<void()> onCancel;
    std::function<void()> onClosed;

private:
    void close (bool committed);

    juce::TextEditor editor;
    FocusClaim focusClaim;
    CapsulePhase capsulePhase = shown;
    juce::uint32 phaseStartMs = 0;
    bool listening = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InlineInputCapsule)
};
