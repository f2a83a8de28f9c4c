#pragma once

#include "PresetTestSupport.h"
#include "RealWindow.h"
#include "SliderRig.h"
#include "StateTestSupport.h"
#include "TestSupport.h"
#include "ui/editor/EditorLinks.h"
#include "ui/editor/QuarnAudioProcessorEditor.h"

#include <gtest/gtest.h>

// The editor as a host opens it: a processor with its preset store in a fresh HOME, the editor
// from createEditorIfNeeded in a window of its own when there is a display (Xvfb under the tests).
namespace EditorTest
{
using RealWindow::hasDisplay;
using RealWindow::ignoreXErrors;
using RealWindow::pump;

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
        if (hasDisplay())
            ignoreXErrors();
    }
    void TearDown() override { close(); }

    void open (bool inWindow = true)
    {
        editor.reset (static_cast<QuarnAudioProcessorEditor*> (processor->createEditorIfNeeded()));
        ASSERT_NE (editor, nullptr);
        if (inWindow && hasDisplay())
        {
            editor->addToDesktop (0);
            editor->setVisible (true);
            pump (30);
        }
    }

    // As a host's wrapper closes the window: the processor hears of it first.
    void close()
    {
        if (editor != nullptr)
            processor->editorBeingDeleted (editor.get());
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

// An editor opened without a window, on the preset store of a fresh HOME.
struct EditorOnPresets : EditorFixture
{
    void SetUp() override
    {
        EditorFixture::SetUp();
        open (false);
        settle();
    }

    PresetStore& store() { return *processor->getPresetStore(); }
    juce::File presets() { return store().getRootFolder(); }
};

// A preset file in the store's folder holding these values (real units); every other parameter
// keeps its value when it is applied.
inline void writePresetFile (PresetStore& store, const juce::String& path,
                             std::initializer_list<std::pair<const char*, float>> values)
{
    juce::XmlElement root ("QuarnParams");
    for (const auto& [id, value] : values)
    {
        auto* param = root.createNewChildElement ("PARAM");
        param->setAttribute ("id", id);
        param->setAttribute ("value", value);
    }
    const auto file = store.getRootFolder().getChildFile (path + ".tam");
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE (root.writeTo (file));
}

// The picture as name.png in the build folder's screenshots/, for a person to look at.
inline void writeScreenshot (const juce::Image& image, const juce::String& name)
{
    const juce::File folder (QUARN_SCREENSHOT_DIR);
    folder.createDirectory();
    const auto file = folder.getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
}

// Gives the editor's window the system's keyboard focus, held by a small component of the test's
// own. The window takes the focus itself when it handles the system's focus-in, which may come
// late and would take it from whatever a test focused then: this waits for that first.
inline bool takeWindowFocus (juce::Component& window, juce::Component& focusTaker)
{
    focusTaker.setWantsKeyboardFocus (true);
    window.addAndMakeVisible (focusTaker);
    focusTaker.setBounds (window.getWidth() - 4, window.getHeight() - 4, 4, 4);
    for (int i = 0; i < 100; ++i)
    {
        focusTaker.grabKeyboardFocus();
        pump (10);
        if (!(window.getPeer()->isFocused() && focusTaker.hasKeyboardFocus (false)))
            continue;
        // A focus-in still on its way may move the focus once more: it must hold for a while.
        pump (50);
        if (focusTaker.hasKeyboardFocus (false))
            return true;
    }
    return false;
}

// Needs a window: skipped without a display.
#define EDITOR_NEEDS_WINDOW()                                                                                          \
    if (!EditorTest::hasDisplay())                                                                                     \
    GTEST_SKIP() << "no display"
} // namespace EditorTest
