// Bypass and Grit changed on another thread, as a host's automation arrives on its audio thread:
// the editor takes them over on the message thread, several changes in a row as one, the last
// value winning. test.sh runs these once more under ThreadSanitizer.
#include "EditorTestSupport.h"

#include "parameters/ParameterIds.h"

#include <thread>

namespace
{
using EditorTest::EditorFixture;

struct EditorHandOver : EditorFixture
{
    void SetUp() override
    {
        EditorFixture::SetUp();
        open (false);
        settle();
    }

    // Sets the parameter on a thread of its own, value after value, without the message loop
    // running in between.
    void automate (const char* id, std::initializer_list<float> values)
    {
        std::vector<float> sequence (values);
        std::thread host (
            [&]
            {
                for (auto value : sequence)
                    set (id, value);
            });
        host.join();
    }

    // Runs the editor's pending update, if any, on the message thread: true when there was one.
    bool deliver()
    {
        const auto pending = editor->isUpdatePending();
        editor->handleUpdateNowIfNeeded();
        return pending;
    }
};
} // namespace

TEST_F (EditorHandOver, manyBypassChangesBeforeTheUpdateCollapseIntoTheLastOne)
{
    automate (ParameterIds::bypassOn, {1.0f, 0.0f, 1.0f, 0.0f, 1.0f});
    EXPECT_TRUE (deliver());
    EXPECT_FALSE (deliver()) << "one update for the whole burst";
    EXPECT_TRUE (editor->bypassDimmerShown);
    EXPECT_TRUE (editor->bypassDimmer.isVisible());
    EXPECT_TRUE (editor->bypassDimmer.isTimerRunning()) << "the dimmer fades in";

    // Off and on again before the update: the dimmer is left as it was, no new fade.
    editor->bypassDimmer.stopTimer();
    automate (ParameterIds::bypassOn, {0.0f, 1.0f});
    EXPECT_TRUE (deliver());
    EXPECT_FALSE (editor->bypassDimmer.isTimerRunning());
    EXPECT_TRUE (editor->bypassDimmer.isVisible());

    // Switched off while nothing shows yet: hidden at once.
    editor->bypassDimmer.setAlpha (0.0f);
    automate (ParameterIds::bypassOn, {0.0f});
    EXPECT_TRUE (deliver());
    EXPECT_FALSE (editor->bypassDimmer.isVisible());
    EXPECT_FALSE (editor->bypassDimmerShown);
}

TEST_F (EditorHandOver, gritChangesFadeTheBackgroundAndRecolourTheCaptions)
{
    automate (ParameterIds::grit, {1.0f, 0.0f, 1.0f});
    EXPECT_TRUE (deliver());
    EXPECT_FALSE (deliver());
    EXPECT_TRUE (editor->gritBackground->isTimerRunning()) << "a 150 ms fade";
    EXPECT_EQ (editor->inLabel.findColour (juce::Label::textColourId).getARGB(), 0xffffffffu);
    EXPECT_EQ (editor->outGainSlider.findColour (juce::Slider::textBoxTextColourId).getARGB(), 0xffffffffu);

    automate (ParameterIds::grit, {0.0f});
    EXPECT_TRUE (deliver());
    EXPECT_EQ (editor->inLabel.findColour (juce::Label::textColourId).getARGB(), 0xff1c1c1cu);
}

TEST_F (EditorHandOver, automationRacingTheMessageThreadEndsOnTheLastValues)
{
    std::atomic<bool> done{false};
    std::thread host (
        [&]
        {
            for (int i = 0; i < 2000; ++i)
            {
                set (ParameterIds::bypassOn, (float)(i % 2));
                set (ParameterIds::grit, (float)((i / 3) % 2));
                set (ParameterIds::mode, (float)((i / 5) % 2));
                set (ParameterIds::safeLimiterMode, (float)(i % 3));
                set (ParameterIds::clampLinkMode, (float)((i / 7) % 2));
            }
            set (ParameterIds::bypassOn, 1.0f);
            set (ParameterIds::grit, 1.0f);
            set (ParameterIds::mode, 1.0f);
            set (ParameterIds::safeLimiterMode, 2.0f);
            set (ParameterIds::clampLinkMode, 1.0f);
            done = true;
        });

    while (!done)
        deliver();
    host.join();
    settle();
    deliver();

    EXPECT_TRUE (editor->bypassDimmerShown);
    EXPECT_TRUE (editor->bypassDimmer.isVisible());
    EXPECT_EQ (editor->inLabel.findColour (juce::Label::textColourId).getARGB(), 0xffffffffu);
    EXPECT_EQ (editor->modeButton.getButtonText(), "VINTAGE");
    EXPECT_EQ (editor->safeLimiterButton.getButtonText(), "AGGRO");
    EXPECT_EQ (editor->linkModeButton.getButtonText(), "DUAL MONO");
    EXPECT_TRUE (editor->bypassButton.getToggleState());
    EXPECT_TRUE (editor->gritButton.getToggleState());
}

TEST_F (EditorHandOver, closingWhileTheHostAutomatesFromItsThreadIsSafe)
{
    std::atomic<bool> running{true};
    std::thread host (
        [&]
        {
            for (int i = 0; running; ++i)
                for (const auto* id : {ParameterIds::bypassOn, ParameterIds::grit, ParameterIds::mode,
                                       ParameterIds::safeLimiterMode, ParameterIds::clampLinkMode})
                    set (id, (float)(i % 2));
        });

    for (int cycle = 0; cycle < 20; ++cycle)
    {
        close();
        open (false);
        deliver();
    }

    running = false;
    host.join();
    close();
    EXPECT_EQ (processor->getActiveEditor(), nullptr);
}
