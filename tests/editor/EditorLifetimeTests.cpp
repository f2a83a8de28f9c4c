// A host may close the window at any moment: while audio and automation run, in the middle of
// every fade, with other windows' animations going on. test.sh runs these once more under
// AddressSanitizer.
#include "EditorTestSupport.h"

#include "UiTestClock.h"
#include "parameters/ParameterIds.h"
#include "ui/look/EmbeddedImage.h"

#include <thread>

namespace
{
using EditorTest::EditorFixture;
using EditorTest::pump;

// Processes noise and automates random parameters on a thread of its own until stopped.
class AudioAndAutomation
{
public:
    explicit AudioAndAutomation (QuarnAudioProcessor& p)
        : processor (p)
        , thread ([this] { run(); })
    {
    }

    ~AudioAndAutomation() { stop(); }

    void stop()
    {
        running = false;
        if (thread.joinable())
            thread.join();
    }

    std::atomic<int> blocks{0};

private:
    void run()
    {
        juce::Random random (7);
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        auto& tree = processor.getParameterState();
        while (running)
        {
            for (int i = 0; i < 3; ++i)
            {
                auto* parameter = tree.getParameter (
                    random.nextBool() ? ParameterIds::bypassOn
                                      : trackedParameterIds[(size_t)random.nextInt ((int)trackedParameterIds.size())]);
                parameter->setValueNotifyingHost (random.nextFloat());
            }
            for (int c = 0; c < 2; ++c)
                for (int s = 0; s < buffer.getNumSamples(); ++s)
                    buffer.setSample (c, s, random.nextFloat() - 0.5f);
            processor.processBlock (buffer, midi);
            ++blocks;
            std::this_thread::sleep_for (std::chrono::microseconds (500));
        }
    }

    QuarnAudioProcessor& processor;
    std::atomic<bool> running{true};
    std::thread thread;
};

struct EditorLifetime : EditorFixture
{
};
} // namespace

TEST_F (EditorLifetime, twoHundredOpenAndCloseCyclesWhileAudioAndAutomationRun)
{
    TestSupport::prepare (*processor, 48000.0, 256);
    AudioAndAutomation audio (*processor);

    for (int cycle = 0; cycle < 200; ++cycle)
    {
        open (cycle % 2 == 0);
        pump (cycle % 10 == 0 ? 20 : 1);
        if (cycle % 3 == 0)
            editor->buttonClicked (&editor->nextPresetButton);
        close();
    }

    audio.stop();
    EXPECT_GT (audio.blocks.load(), 0);
    EXPECT_EQ (processor->getActiveEditor(), nullptr);
}

TEST_F (EditorLifetime, closingAtEveryStepOfEveryFadeLeavesNothingBehind)
{
    ScopedUiTestClock uiClock (50000);

    for (int step = 0; step <= 12; ++step)
    {
        SCOPED_TRACE (step);
        set (ParameterIds::bypassOn, 0.0f);
        set (ParameterIds::grit, 0.0f);
        open();
        auto& e = *editor;

        e.optionsButton.setToggleState (true, juce::sendNotificationSync);
        e.toggleInfoPanel();
        e.buttonClicked (&e.nextPresetButton);
        e.characterButtons()[2]->triggerClick();
        set (ParameterIds::bypassOn, 1.0f);
        set (ParameterIds::grit, 1.0f);
        e.handleUpdateNowIfNeeded();

        for (int tick = 0; tick < step; ++tick)
        {
            ScopedUiTestClock::advance (16);
            e.bypassDimmer.timerCallback();
            e.presetFlash.timerCallback();
            e.gritBackground->timerCallback();
            pump (tick % 4 == 0 ? 16 : 0);
        }

        close();
        // The animators' and overlays' timers find nothing of the editor left to touch.
        pump (40);
    }
}

TEST_F (EditorLifetime, closingCancelsOnlyThisWindowsOwnAnimations)
{
    open (false);

    // Another window's call-out, fading on the desktop's shared animator.
    juce::Component elsewhere;
    elsewhere.setBounds (0, 0, 10, 10);
    auto& animator = juce::Desktop::getInstance().getAnimator();
    animator.animateComponent (&elsewhere, {20, 20, 10, 10}, 0.5f, 5000, false, 1.0, 1.0);

    // And one of this window's own components on the same animator.
    animator.animateComponent (&editor->warmButton, {0, 0, 64, 32}, 0.5f, 5000, false, 1.0, 1.0);
    ASSERT_TRUE (animator.isAnimating (&editor->warmButton));

    editor->optionsButton.setToggleState (true, juce::sendNotificationSync);
    close();

    EXPECT_TRUE (animator.isAnimating (&elsewhere)) << "another window's fade goes on";
    animator.cancelAnimation (&elsewhere, false);
}

// Decoding the two 1600 by 960 faces cost every editor tens of milliseconds: editors of any
// processor share the images decoded once, and one closing leaves them whole for the others.
TEST_F (EditorFixture, editorsShareTheImagesDecodedOnce)
{
    open (false);
    QuarnAudioProcessor other;
    std::unique_ptr<QuarnAudioProcessorEditor> second (
        static_cast<QuarnAudioProcessorEditor*> (other.createEditorIfNeeded()));

    for (auto* p : {processor.get(), &other})
        TestSupport::setParameter (*p, ParameterIds::grit, 1.0f);
    editor->handleUpdateNowIfNeeded();
    second->handleUpdateNowIfNeeded();

    const auto images = [] (QuarnAudioProcessorEditor& e)
    {
        return std::vector<juce::Image>{e.backgroundImage.get(), e.gritBackgroundImage.get(), e.knobImage,
                                        e.whiteThumbImage, e.pinkThumbImage};
    };
    const auto first = images (*editor);
    const auto shared = images (*second);
    for (size_t i = 0; i < first.size(); ++i)
    {
        EXPECT_TRUE (first[i].isValid()) << i;
        EXPECT_EQ (first[i].getPixelData(), shared[i].getPixelData()) << i;
    }

    close();
    open (false);
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ (images (*editor)[i].getPixelData(), shared[i].getPixelData()) << i;
    other.editorBeingDeleted (second.get());
    EXPECT_EQ (shared[0].getPixelAt (400, 240), decodeEmbeddedImage ("QUARN_BG_png").getPixelAt (400, 240));
}
