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

// The part of a window manager that matters to keyboard focus, as an X client of the test's own:
// it moves the system's focus to a window, and dates a window's last user action back so that the
// window's own requests for the focus are refused, as they are when a window manager has moved
// the focus after them.
class WindowManagerStandIn
{
public:
    WindowManagerStandIn()
    {
        if (auto* x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_NOLOAD))
        {
            openDisplay = (OpenDisplay)dlsym (x11, "XOpenDisplay");
            closeDisplay = (CloseDisplay)dlsym (x11, "XCloseDisplay");
            internAtom = (InternAtom)dlsym (x11, "XInternAtom");
            changeProperty = (ChangeProperty)dlsym (x11, "XChangeProperty");
            setInputFocus = (SetInputFocus)dlsym (x11, "XSetInputFocus");
            sync = (Sync)dlsym (x11, "XSync");
        }
        if (openDisplay != nullptr && closeDisplay != nullptr && internAtom != nullptr && changeProperty != nullptr &&
            setInputFocus != nullptr && sync != nullptr)
            display = openDisplay (nullptr);
    }

    ~WindowManagerStandIn()
    {
        if (display != nullptr)
            closeDisplay (display);
    }

    bool isReady() const noexcept { return display != nullptr; }

    // The window's requests for the focus from now on count as older than the last focus change.
    void refuseFocusRequestsOf (juce::ComponentPeer& peer)
    {
        const long longAgo = 1;
        changeProperty (display, window (peer), internAtom (display, "_NET_WM_USER_TIME", 0), 6 /* XA_CARDINAL */, 32,
                        0 /* PropModeReplace */, &longAgo, 1);
        sync (display, 0);
    }

    void giveFocusTo (juce::ComponentPeer& peer)
    {
        setInputFocus (display, window (peer), 2 /* RevertToParent */, 0 /* CurrentTime */);
        sync (display, 0);
    }

private:
    static unsigned long window (juce::ComponentPeer& peer)
    {
        return (unsigned long)(juce::pointer_sized_uint)peer.getNativeHandle();
    }

    using OpenDisplay = void* (*)(const char*);
    using CloseDisplay = int (*) (void*);
    using InternAtom = unsigned long (*) (void*, const char*, int);
    using ChangeProperty = int (*) (void*, unsigned long, unsigned long, unsigned long, int, int, const void*, int);
    using SetInputFocus = int (*) (void*, unsigned long, int, unsigned long);
    using Sync = int (*) (void*, int);

    OpenDisplay openDisplay = nullptr;
    CloseDisplay closeDisplay = nullptr;
    InternAtom internAtom = nullptr;
    ChangeProperty changeProperty = nullptr;
    SetInputFocus setInputFocus = nullptr;
    Sync sync = nullptr;
    void* display = nullptr;
};
} // namespace RealWindow
