// Pictures of the whole window in its main states, written to the build folder's screenshots/
// for a person to look at.
#include "EditorTestSupport.h"

#include "parameters/ParameterIds.h"

namespace
{
using EditorTest::EditorFixture;

struct EditorScreenshots : EditorFixture
{
    void SetUp() override
    {
        EditorFixture::SetUp();
        open (false);
        settle();
    }

    // Every fade run to its end, then the window drawn as it is on screen.
    void write (const char* name)
    {
        auto& e = *editor;
        e.panelAnimator.cancelAllAnimations (true);
        for (auto* overlay : {&e.bypassDimmer, &e.presetFlash, &e.clickFlash})
            for (int i = 0; i < 30 && overlay->isTimerRunning(); ++i)
                overlay->timerCallback();
        e.gritBackground->setGritVisible (valueOf (ParameterIds::grit) > 0.5f, false);

        const auto image = e.createComponentSnapshot (e.getLocalBounds(), true, 1.0f);
        EditorTest::writeScreenshot (image, name);

        // Not blank: the background and the controls are there.
        EXPECT_NE (image.getPixelAt (400, 300), image.getPixelAt (455, 144)) << name;
    }
};
} // namespace

TEST_F (EditorScreenshots, defaultWindow)
{
    write ("editor-default");
}

TEST_F (EditorScreenshots, gritOn)
{
    set (ParameterIds::grit, 1.0f);
    set (ParameterIds::warm, 1.0f);
    editor->handleUpdateNowIfNeeded();
    settle();
    write ("editor-grit");
}

TEST_F (EditorScreenshots, bypassed)
{
    set (ParameterIds::bypassOn, 1.0f);
    editor->handleUpdateNowIfNeeded();
    settle();
    write ("editor-bypassed");
}

TEST_F (EditorScreenshots, optionsAndExtraPanelsOpen)
{
    editor->optionsButton.setToggleState (true, juce::sendNotificationSync);
    editor->extraPanelVisible = true;
    editor->updateExtraPanelVisibility();
    write ("editor-options-extra");
}

TEST_F (EditorScreenshots, informationPanelOpen)
{
    editor->toggleInfoPanel();
    write ("editor-information");
}

// The dialogs of the save and delete flows over the window, as the user meets them.
TEST_F (EditorScreenshots, presetNameDialog)
{
    editor->showSavePresetDialog();
    settle();
    write ("editor-dialog-name");
}

TEST_F (EditorScreenshots, overwriteDialog)
{
    processor->getPresetStore()->getUserFolder().getChildFile ("My Preset.tam").replaceWithText ("<QuarnParams/>");
    editor->checkPresetNameAndSave (1, "My Preset");
    settle();
    write ("editor-dialog-overwrite");
}

TEST_F (EditorScreenshots, deleteDialog)
{
    processor->getSlots().setSlotPresetPath (processor->getSlots().getActiveSlot(), "User/Bass");
    editor->deleteCurrentPreset();
    settle();
    write ("editor-dialog-delete");
}
