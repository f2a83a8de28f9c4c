#pragma once

#include "ui/common/FocusClaim.h"

#include <juce_gui_basics/juce_gui_basics.h>

class InlineInputCapsule;

// The editor's knobs and faders: a JUCE slider drawn by the look it is given, with a coarse and a
// Shift-held fine drag, the value texts and typed-value rules of the plug-in (the input filters'
// "OFF" ends among them), a value display while touched and in-place value entry on double-click.
//
// The value shows either in a caption label elsewhere in the editor, which swaps its caption for
// the value and back, or, without a label, drawn over the slider's face and faded out after the
// release. Every timing reads the editor's animation clock (UiClock). Message thread only.
class InteractiveSlider : public juce::Slider, public juce::Timer
{
public:
    class InlineEditLabel;

    enum LabelSwapState
    {
        idle = 0,
        captionFadingOut,
        valueFadingIn,
        valueHeldWhilePressed,
        valueHolding,
        valueFadingOut,
        captionFadingIn
    };

    InteractiveSlider();
    ~InteractiveSlider() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void valueChanged() override;
    double getValueFromText (const juce::String& text) override;
    juce::String getTextFromValue (double value) override;
    void timerCallback() override;

    // The caption label that shows the value while the slider is touched. The label is watched,
    // not owned: the editor may destroy it first. Its first caption is remembered for good.
    void setValueLabel (juce::Label* label);
    void setValueFont (const juce::String& family, int styleFlags);

    // Closes any value entry at once, without a callback and without changing the value.
    void dismissInlineEditors();

    void startLabelSwap();
    void showValueNow();
    void restoreValueLabel();

    juce::Font makeValueFont() const;
    static juce::Font makeValueFont (const juce::String& family, float height, int styleFlags);

    // Settings the editor writes after construction.
    bool showValueOverlay = true;
    int valueDecimals = 2;
    bool wholeNumberValues = false;
    float valueFontHeight = 26.0f;

    static constexpr int dragPixels = 500;
    static constexpr int fineDragPixels = 4000;
    static constexpr int swapTickMs = 16;
    static constexpr int overlayHoldMs = 1500;
    static constexpr int overlayFadeTickMs = 33;
    static constexpr int overlayFadeMs = 500;
    static constexpr int captionFadeOutMs = 100;
    static constexpr int valueFadeInMs = 50;
    static constexpr int valueHoldMs = 1500;
    static constexpr int valueFadeOutMs = 100;
    static constexpr int captionFadeInMs = 50;

    // What the display is doing, for the editor and the tests.
    float getValueAlpha() const noexcept { return valueAlpha; }
    LabelSwapState getSwapState() const noexcept { return swapState; }
    bool isInlineEditing() const noexcept { return inlineEditing; }
    juce::Label* getValueLabel() const noexcept { return valueLabel.getComponent(); }
    InlineInputCapsule* getActiveCapsule() const noexcept;
    InlineEditLabel* getInlineLabel() const noexcept;

private:
    juce::String getFilterParam() const;
    juce::String valueText() const;
    void setValueFromEntry (const juce::String& text);
    void commitCapsuleText (const juce::String& text);
    void cancelCapsuleEdit();
    void commitInlineLabel (InlineEditLabel& label);
    void openCapsule();
    void openInlineLabel();
    void enterSwapState (LabelSwapState state, juce::uint32 now);
    void tickLabelSwap();
    void tickOverlayFade();
    void followShift (const juce::MouseEvent& e);

    bool overlayFadeStarted = false;
    juce::uint32 overlayFadeStartMs = 0;
    float valueAlpha = 0.0f;
    bool inlineEditing = false;
    juce::String valueFontFamily;
    int valueFontStyle = juce::Font::bold;
    juce::Component::SafePointer<juce::Label> valueLabel;
    juce::String captionText;
    LabelSwapState swapState = idle;
    juce::uint32 swapPhaseStartMs = 0;
    bool mouseReleased = false;
    juce::Component::SafePointer<InlineInputCapsule> activeCapsule;
    std::unique_ptr<InlineEditLabel> inlineLabel;
    FocusClaim entryFocus;

    // The drag continues from where the value is whenever Shift changes: JUCE measures a drag
    // from the press, so the events it sees are moved by this much to keep the value in place.
    juce::Point<float> dragOffset;
    juce::Point<float> pressPosition;
    juce::Point<float> lastDragPosition;
    double pressProportion = 0.0;
    bool dragIsFine = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InteractiveSlider)
};
