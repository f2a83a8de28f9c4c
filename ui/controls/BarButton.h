#pragma once

#include "ui/controls/Corners.h"
#include "ui/controls/HoverFadeClient.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The editor's flat text button: header buttons, panel buttons, menu rows and dialog buttons. It
// paints itself in one of three styles (plain, filled, toggle), fades its hover in and out on the
// shared ticker and reports right clicks without clicking. A style, once set, stays.
class BarButton : public juce::Button, public HoverFadeClient
{
public:
    BarButton (const juce::String& caption, const juce::Font& font);
    ~BarButton() override;

    std::function<void (const juce::MouseEvent&)> onRightClick;

    void setFont (const juce::Font& newFont);
    void setForceLightText (bool shouldForce);
    void setTextJustification (int justificationFlags);
    void setTextInset (int pixels);
    void setFilledStyle();
    void setToggleStyle();
    void setCustomColours (juce::Colour fill, juce::Colour textColour);
    void setHoverColour (juce::Colour colour);
    void setShowHoverRing (bool shouldShow);
    void setCornerRadius (float radius);
    void setCornerRadius (float radius, bool topLeft, bool topRight, bool bottomLeft, bool bottomRight);
    void setSelected (bool shouldBeSelected);
    // Whether Return clicks the button while it has the keyboard focus (JUCE's way, and the
    // default). Without, Return goes on to the parents, unhandled.
    void setClicksOnReturn (bool shouldClick) noexcept { clicksOnReturn = shouldClick; }

    void animateHoverToRest() { animateHoverTo (0.0f); }

    float getHoverAmount() const noexcept { return currentHoverAmount(); }
    const CornerSpec& getCorners() const noexcept { return corners; }
    bool isSelected() const noexcept { return selected; }
    juce::Colour getCustomFill() const noexcept { return customFill; }
    juce::Colour getCustomText() const noexcept { return customText; }
    juce::Colour getHoverColour() const noexcept { return hoverColour; }
    bool showsHoverRing() const noexcept { return showHoverRing; }

    // Where the text goes: the inset on each side, wider for a preset display too long to fit.
    juce::Rectangle<int> getTextArea() const;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;

protected:
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
    void hoverFadeStepped() override { repaint(); }

private:
    // Fills the body and returns the text colour of the button's style.
    juce::Colour paintBody (juce::Graphics& g, float amount);
    bool isPresetDisplay() const;

    juce::Font font;
    bool selected = false;
    bool forceLightText = false;
    CornerSpec corners;
    bool filledStyle = false;
    bool toggleStyle = false;
    bool customHover = false;
    juce::Colour hoverColour = juce::Colours::transparentBlack;
    bool customColours = false;
    juce::Colour customFill;
    juce::Colour customText = juce::Colours::white;
    bool showHoverRing = true;
    int justification = juce::Justification::centred;
    int textInset = 0;
    bool swallowNextMouseUp = false;
    bool clicksOnReturn = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BarButton)
};
