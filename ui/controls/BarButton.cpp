/*
 * Paints a flat button in plain, filled or toggle style and routes its mouse and key input. Each
 * setter stores a look option and repaints. paintButton has paintBody fill the shape for the style
 * and return the text colour, then draws the text in getTextArea. For the plain style only, it
 * adds a white ring whose alpha follows the hover fade. Hover fades up on enter and press and back
 * down on exit unless the menuHoverLock property is set. Right clicks go to onRightClick and never
 * reach juce::Button.
 */
#include "ui/controls/BarButton.h"

#include "ui/look/UiPalette.h"

BarButton::BarButton (const juce::String& caption, const juce::Font& f)
    : juce::Button (caption)
    , font (f)
    , customFill (UiPalette::controlFill)
{
    setButtonText (caption);
}

BarButton::~BarButton() = default;

void BarButton::setFont (const juce::Font& newFont)
{
    font = newFont;
    repaint();
}

void BarButton::setForceLightText (bool shouldForce)
{
    forceLightText = shouldForce;
    repaint();
}

void BarButton::setTextJustification (int justificationFlags)
{
    justification = justificationFlags;
    repaint();
}

void BarButton::setTextInset (int pixels)
{
    textInset = pixels;
    repaint();
}

void BarButton::setFilledStyle()
{
    filledStyle = true;
    repaint();
}

void BarButton::setToggleStyle()
{
    toggleStyle = true;
    repaint();
}

void BarButton::setCustomColours (juce::Colour fill, juce::Colour textColour)
{
    customFill = fill;
    customText = textColour;
    customColours = true;
    repaint();
}

void BarButton::setHoverColour (juce::Colour colour)
{
    hoverColour = colour;
    customHover = true;
    repaint();
}

void BarButton::setShowHoverRing (bool shouldShow)
{
    showHoverRing = shouldShow;
    repaint();
}

void BarButton::setCornerRadius (float radius)
{
    corners = CornerSpec::uniform (radius);
    repaint();
}

void BarButton::setCornerRadius (float radius, bool topLeft, bool topRight, bool bottomLeft, bool bottomRight)
{
    corners = {radius, topLeft, topRight, bottomLeft, bottomRight};
    repaint();
}

void BarButton::setSelected (bool shouldBeSelected)
{
    // Only a real change repaints, so repeated calls with the same value cost no repaint.
    if (selected == shouldBeSelected)
        return;

    selected = shouldBeSelected;
    repaint();
}

void BarButton::mouseEnter (const juce::MouseEvent& e)
{
    juce::Button::mouseEnter (e);
    animateHoverTo (1.0f);
}

void BarButton::mouseExit (const juce::MouseEvent& e)
{
    juce::Button::mouseExit (e);

    // While the menuHoverLock property is true the hover stays lit after the mouse leaves; it
    // fades only once animateHoverToRest is called.
    if (!(bool)getProperties().getWithDefault ("menuHoverLock", false))
        animateHoverTo (0.0f);
}

void BarButton::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        // A right click never presses the button: its release must not click it either.
        swallowNextMouseUp = true;
        animateHoverTo (1.0f);

        // The press skips juce::Button::mouseDown, so the button never enters its down state and
        // only the handler sees the right click.
        if (onRightClick)
            onRightClick (e);

        return;
    }

    juce::Button::mouseDown (e);
    animateHoverTo (1.0f);
}

bool BarButton::keyPressed (const juce::KeyPress& key)
{
    // Returning false declines the key so Return travels up to the parents; every other key, and
    // Return when clicking is allowed, gets JUCE's handling.
    if (!clicksOnReturn && key.isKeyCode (juce::KeyPress::returnKey))
        return false;

    return juce::Button::keyPressed (key);
}

void BarButton::mouseUp (const juce::MouseEvent& e)
{
    if (swallowNextMouseUp)
    {
        // Cleared first, so only the release of that right click is dropped and the next left
        // click works normally.
        swallowNextMouseUp = false;
        return;
    }

    juce::Button::mouseUp (e);
}

bool BarButton::isPresetDisplay() const
{
    return (bool)getProperties().getWithDefault ("isPresetDisplay", false);
}

juce::Rectangle<int> BarButton::getTextArea() const
{
    const auto w = getWidth();
    auto inset = textInset;

    if (isPresetDisplay())
    {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (font, getButtonText(), 0.0f, 0.0f);
        const auto textWidth = (int)std::ceil (glyphs.getBoundingBox (0, -1, true).getWidth());

        // A preset name wider than the button by more than 4 px gets at least 8 px each side:
        // width 100 with text 110 px gives inset 8 and a text area 84 wide.
        if (textWidth > w + 4)
            inset = juce::jmax (inset, 8);
    }

    // Width is w minus the inset on both sides, floored at zero: w 10 with inset 8 gives jmax(2 -
    // 8, 0) = 0, never a negative width.
    return {inset, 0, juce::jmax (juce::jmax (w - inset, 0) - inset, 0), getHeight()};
}

juce::Colour BarButton::paintBody (juce::Graphics& g, float amount)
{
    const auto area = getLocalBounds().toFloat();
    const auto enabled = isEnabled();

    if (filledStyle)
    {
        auto fill = customColours ? customFill : UiPalette::controlFill;
        auto textColour = customColours ? customText : juce::Colours::white;

        // A disabled filled button dims its default text; custom colours keep their text colour
        // when disabled.
        if (!enabled && !customColours)
            textColour = UiPalette::textMuted;

        // The hover tint applies only after setHoverColour; otherwise a filled button's fill
        // ignores hover.
        if (amount > 0.001f && customHover)
            fill = fill.interpolatedWith (hoverColour, amount);

        g.setColour (fill);
        fillCornerShape (g, area, corners);
        return forceLightText ? juce::Colours::white : textColour;
    }

    if (toggleStyle)
    {
        if (!enabled)
        {
            g.setColour (UiPalette::toggleFill);
            fillCornerShape (g, area, corners);
            return UiPalette::backgroundDark;
        }

        // The fill moves from toggleFill toward panelGrey with the hover amount, halfway at amount
        // 0.5.
        g.setColour (UiPalette::toggleFill.interpolatedWith (UiPalette::panelGrey, amount));
        fillCornerShape (g, area, corners);

        if (forceLightText || getToggleState() || selected)
            return UiPalette::textCream;

        return UiPalette::toggleTextIdle;
    }

    // The plain style's fill ignores hover; its hover shows only as the ring below.
    g.setColour (UiPalette::controlFill);
    fillCornerShape (g, area, corners);
    return juce::Colours::white;
}

void BarButton::paintButton (juce::Graphics& g, bool, bool)
{
    const auto amount = juce::jlimit (0.0f, 1.0f, getHoverAmount());

    g.setColour (paintBody (g, amount));
    g.setFont (font);
    g.drawText (getButtonText(), getTextArea(),
                isPresetDisplay() ? juce::Justification::centred : juce::Justification (justification), true);

    // The ring appears only for the plain style with the ring enabled and a visible hover.
    if (filledStyle || toggleStyle || !showHoverRing || getHoverAmount() <= 0.001f)
        return;

    auto ring = corners;
    // Half a pixel in on every side so a 1 px stroke covers whole pixels, with the radius shrunk
    // by the same half pixel to follow the body's curve.
    ring.radius = juce::jmax (ring.radius - 0.5f, 0.0f);
    // Full hover is exactly opaque; otherwise the amount is scaled and rounded, so hover 0.25
    // gives alpha 64.
    const auto alpha = getHoverAmount() >= 1.0f ? 255 : juce::roundToInt (getHoverAmount() * 255.0f);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8)alpha));
    strokeCornerShape (g, {0.5f, 0.5f, (float)juce::jmax (getWidth() - 1, 0), (float)juce::jmax (getHeight() - 1, 0)},
                       ring, 1.0f);
}
