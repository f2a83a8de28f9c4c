#pragma once

// Helpers for tests that put a component in a real window (under Xvfb without a display of one's
// own), so clicks and keys go through the window's peer and keyboard focus is real.
#include <juce_gui_basics/juce_gui_basics.h>

#include <dlfcn.h>

#include <functional>
#include <memory>

namespace juce::detail
{
// JUCE's own Linux message loop step; modal loops are not compiled into the plug-in.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce::detail

namespace RealWindow
{
inline bool hasDisplay()
{
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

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
// Runs the message loop until the condition holds, for at most maxMs.
inline bool pumpUntil (const std::function<bool()>& done, int maxMs = 5000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)maxMs;
    while (!done())
    {
        if ((int)(end - juce::Time::getMillisecondCounter()) <= 0)
            return false;
        if (!juce::detail::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }
    return true;
}

// Runs the message loop until every message posted so far has been handled: slow builds (the
// sanitizers) may take longer to paint than a fixed pause allows.
inline bool settle()
{
    auto reached = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([reached] { *reached = true; });
    return pumpUntil ([reached] { return *reached; });
}

// A left click at a point of the window, through its peer as the system's would come.
inline void click (juce::ComponentPeer& peer, juce::Point<float> at)
{
    for (const auto mods : {juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), juce::ModifierKeys()})
        peer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, mods,
                               juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                               juce::Time::currentTimeMillis());
}

inline void click (juce::Component& window, juce::Point<float> at)
{
    click (*window.getPeer(), at);
}
} // namespace RealWindow
