#pragma once

// Helpers for tests that put a component in a real window (under Xvfb without a display of one's
// own), so clicks and keys go through the window's peer and keyboard focus is real.
#include <juce_gui_basics/juce_gui_basics.h>

#include <dlfcn.h>

namespace juce::detail
{
// JUCE's own Linux message loop step; modal loops are not compiled into the plug-in.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce::detail

namespace RealWindow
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
// A left click at a point of the window, through its peer as the system's would come.
inline void click (juce::ComponentPeer& peer, juce::Point<float> at)
{
    for (const auto mods : {juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), juce::ModifierKeys()})
        peer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, mods,
                               juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                               juce::Time::currentTimeMillis());
}
} // namespace RealWindow
