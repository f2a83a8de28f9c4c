#pragma once

#include "PresetTestSupport.h"
#include "SliderRig.h"
#include "StateTestSupport.h"
#include "TestSupport.h"
#include "ui/editor/EditorLinks.h"
#include "ui/editor/QuarnAudioProcessorEditor.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace juce::detail
{
// JUCE's own Linux message loop step; modal loops are not compiled into the plug-in.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce::detail

// The editor as a host opens it: a processor with its preset store in a fresh HOME, the editor
// from createEditorIfNeeded in a window of its own when there is a display (Xvfb under the tests).
namespace EditorTest
{
inline bool haveDisplay()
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

// Runs the message loop for about this long.
inline void pump (int ms)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)ms;
    do
    {
        if (!juce::detail::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    } while ((int)(end - juce::Time::getMillisecondCounter()) > 0);
}

using GestureCounter = SliderRig::GestureCounter;

// Records the addresses the editor's links would open instead of opening a browser.
struct LinkRecorder
{
    LinkRecorder() { previous = EditorLinks::launcher.exchange (&record); }
    ~LinkRecorder() { EditorLinks::launcher = previous; }

    static juce::StringArray& opened()
    {
        static juce::StringArray urls;
        return urls;
    }

private:
    static void record (const juce::URL& url) { opened().add (url.toString (false)); }
    EditorLinks::Launcher previous;
};

struct EditorFixture : ::testing::Test
{
    // Asking for the displays loads JUCE's libX11, whose error handler can then be replaced.
    void SetUp() override
    {
        if (haveDisplay())
            ignoreXErrors();
    }
    void TearDown() override { close(); }

    void open (bool inWindow = true)
    {
        editor.reset (static_cast<QuarnAudioProcessorEditor*> (processor->createEditorIfNeeded()));
        ASSERT_NE (editor, nullptr);
        if (inWindow && haveDisplay())
        {
            editor->addToDesktop (0);
            editor->setVisible (true);
            pump (30);
        }
    }

    void close()
    {
        editor.reset();
        pump (5);
    }

    juce::RangedAudioParameter& parameter (const char* id) { return *processor->getParameterState().getParameter (id); }
    float valueOf (const char* id) { return TestSupport::parameterValue (*processor, id); }
    void set (const char* id, float value) { TestSupport::setParameter (*processor, id, value); }

    // A press and release through the window's peer, as the system sends them.
    void click (juce::Component& target, juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier)
    {
        auto* peer = editor->getPeer();
        ASSERT_NE (peer, nullptr) << "no window";
        const auto at = editor->getLocalArea (&target, target.getLocalBounds()).getCentre().toFloat();
        const auto send = [&] (juce::ModifierKeys mods)
        {
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, mods,
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                    juce::Time::currentTimeMillis());
        };
        send (button);
        send ({});
        // Away from every button, so hover does not linger.
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, {790.0f, 470.0f}, {},
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
        pump (10);
    }

    // Runs whatever the processor and the editor have queued, and lets every window of the change
    // tracking end, so the next change counts.
    void settle()
    {
        pump (30);
        clock.advance (300);
    }

    TestSupport::ManualClock clock{7000000};
    FreshHome home;
    std::unique_ptr<QuarnAudioProcessor> processor = std::make_unique<QuarnAudioProcessor>();
    std::unique_ptr<QuarnAudioProcessorEditor> editor;
};

// Needs a window: skipped without a display.
#define EDITOR_NEEDS_WINDOW()                                                                                          \
    if (!EditorTest::haveDisplay())                                                                                    \
    GTEST_SKIP() << "no display"
} // namespace EditorTest
