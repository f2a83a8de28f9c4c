#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <dlfcn.h>

namespace juce::detail
{
// JUCE's own Linux message loop step; modal loops are not compiled into the plug-in.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce::detail

// Real windows under Xvfb: what the tests need to run them without a window manager, and the
// message loop driven for a bounded time.
namespace WindowTest
{
// Without a window manager Xvfb refuses some of the window properties JUCE sets, and Xlib's
// default handler would end the process over it. JUCE's own copy of libX11 is the one loaded.
inline void ignoreXErrors()
{
    using Handler = int (*) (void*, void*);
    if (auto* x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_NOLOAD))
        if (auto* setHandler = (Handler (*) (Handler))dlsym (x11, "XSetErrorHandler"))
            setHandler ([] (void*, void*) { return 0; });
}

inline void pump (int ms)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)ms;
    while ((int)(end - juce::Time::getMillisecondCounter()) > 0)
        if (!juce::detail::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

inline bool hasDisplay()
{
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

// A left click at a point of the window, through its peer as the system's would come.
inline void click (juce::Component& window, juce::Point<float> at)
{
    auto* peer = window.getPeer();
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at,
                            juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                            juce::Time::currentTimeMillis());
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, {},
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                            juce::Time::currentTimeMillis());
}
} // namespace WindowTest
