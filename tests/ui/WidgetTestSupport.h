#pragma once

#include "RealWindow.h"
#include "UiTestClock.h"
#include "ui/common/UiTicker.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

// Driving widgets without a display: synthetic mouse events, the shared ticker stepped by hand
// with the test clock, and components painted into images.
namespace WidgetTest
{
inline juce::MouseEvent mouse (juce::Component& c, juce::ModifierKeys mods = {})
{
    const auto where = c.getLocalBounds().getCentre().toFloat();
    const auto now = juce::Time::getCurrentTime();
    return {juce::Desktop::getInstance().getMainMouseSource(),
            where,
            mods,
            juce::MouseInputSource::defaultPressure,
            0.0f,
            0.0f,
            0.0f,
            0.0f,
            &c,
            &c,
            now,
            where,
            now,
            1,
            false};
}

// A component on the screen (Xvfb under the tests) for the life of the object: only a showing
// component may take the keyboard focus, as a knob's value entry does when it opens. Without a
// display it stays off screen and isShown() says so.
struct OnScreen
{
    explicit OnScreen (juce::Component& c)
        : component (c)
    {
        if (!RealWindow::hasDisplay())
            return;
        RealWindow::ignoreXErrors();
        component.addToDesktop (0);
        component.setVisible (true);
    }
    ~OnScreen()
    {
        // An entry still open would hand its focus on when it closes, to a component off screen.
        if (component.hasKeyboardFocus (true))
            juce::Component::unfocusAllComponents();
        if (component.isOnDesktop())
            component.removeFromDesktop();
    }

    bool isShown() const { return component.isShowing(); }

    juce::Component& component;
};

inline juce::ModifierKeys rightButton()
{
    return juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
}

inline juce::ModifierKeys leftButton()
{
    return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
}

// Advances the clock by one ticker period (or the given time) and runs one pass of the ticker.
inline void tick (juce::uint32 ms = TamUiTicker::periodMs)
{
    ScopedUiTestClock::advance (ms);
    TamUiTicker::getInstance()->tickClients();
}

inline juce::Image paint (juce::Component& c, juce::Colour ground = juce::Colours::transparentBlack)
{
    juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true, juce::SoftwareImageType());
    image.clear (image.getBounds(), ground);
    juce::Graphics g (image);
    c.paintEntireComponent (g, false);
    return image;
}

// Equal up to the rounding of premultiplied storage.
inline ::testing::AssertionResult near (juce::Colour actual, juce::Colour expected, int tolerance = 1)
{
    const auto close = [tolerance] (int a, int b) { return std::abs (a - b) <= tolerance; };
    if (close (actual.getAlpha(), expected.getAlpha()) && close (actual.getRed(), expected.getRed()) &&
        close (actual.getGreen(), expected.getGreen()) && close (actual.getBlue(), expected.getBlue()))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.toDisplayString (true) << " != " << expected.toDisplayString (true);
}

// How many pixels of an area are the given colour, as the solid inside of glyphs is.
inline int countOf (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += near (image.getPixelAt (x, y), colour) ? 1 : 0;
    return n;
}
} // namespace WidgetTest
