// Pictures of the whole window in its main states, written to the build folder's screenshots/
// for a person to look at, each checked pixel for pixel against the picture as it was approved.
#include "EditorTestSupport.h"
#include "ImageProbe.h"

#include "parameters/ParameterIds.h"

#include <map>

namespace
{
using EditorTest::EditorFixture;

// Fingerprints of the approved pictures (ImageProbe::pixelHash). A change to the look changes one:
// look at the new picture, then take its fingerprint from the failure.
const std::map<juce::String, juce::String> approved{
    {"editor-default", "035cc44ca6ce174f"},          {"editor-grit", "19334be5a56e6ccf"},
    {"editor-bypassed", "049c66c342821d7b"},         {"editor-options-extra", "9bbfc5980e001557"},
    {"editor-information", "2668a0ba243b6122"},      {"editor-dialog-name", "36a7f8637b68cc8f"},
    {"editor-dialog-overwrite", "b40ecd3216a34d0a"}, {"editor-dialog-delete", "d0db2fba9fb3ddff"},
    {"editor-dialog-vanished", "0d19027069162b33"},
};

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
        std::vector<EphemeralOverlay*> overlays{&e.bypassDimmer, &e.presetFlash, &e.clickFlash};
        for (auto& flash : e.characterFlash)
            overlays.push_back (&flash);
        for (auto* overlay : overlays)
            for (int i = 0; i < 30 && overlay->isTimerRunning(); ++i)
                overlay->timerCallback();
        e.gritBackground->setGritVisible (valueOf (ParameterIds::grit) > 0.5f, false);
        // The character buttons glide to their colours on the ticker, in real time; a change the
        // ticker has not seen yet starts its glide here.
        for (auto* button : e.characterButtons())
            button->tick();
        const auto blending = [&e]
        {
            const auto buttons = e.characterButtons();
            return std::any_of (buttons.begin(), buttons.end(), [] (auto* b) { return b->isBlending(); });
        };
        for (int i = 0; i < 100 && blending(); ++i)
            EditorTest::pump (10);
        EXPECT_FALSE (blending()) << name;

        const auto image = e.createComponentSnapshot (e.getLocalBounds(), true, 1.0f);
        EditorTest::writeScreenshot (image, name);

        // Not blank: the background and the controls are there.
        EXPECT_NE (image.getPixelAt (400, 300), image.getPixelAt (455, 144)) << name;
        EXPECT_EQ (ImageProbe::pixelHash (image), approved.at (name))
            << name << " differs from the approved picture; see screenshots/" << name << ".png";
    }
};
} // namespace

TEST_F (EditorScreenshots, defaultWindow)
{
    write ("editor-default");
}

// The header with B, + and BYP neither on nor selected, and both meters at rest, enlarged 2x so
// the lamps and the toggle texts can be judged.
TEST_F (EditorScreenshots, headerTogglesAndMetersAtRest)
{
    auto& e = *editor;
    ASSERT_FALSE (e.slotBButton.isSelected());
    ASSERT_FALSE (e.optionsButton.getToggleState());
    ASSERT_FALSE (e.bypassButton.getToggleState());
    ASSERT_EQ (e.levelMeter.getMaskLeft() | e.gainReductionMeter.getMaskLeft(), 0u) << "no lamp lit";

    const juce::Rectangle<int> header (160, 8, 600, 48), meters (600, 112, 160, 336);
    for (const auto& [area, name] :
         {std::pair (header, "editor-header-toggles"), std::pair (meters, "editor-meters-at-rest")})
        EditorTest::writeScreenshot (e.createComponentSnapshot (area, true, 2.0f), name);

    // An unlit level lamp stands out from its housing, as an unlit reduction lamp does.
    const auto snapshot = e.createComponentSnapshot (e.getLocalBounds(), true, 1.0f);
    const auto brightness = [&snapshot] (juce::Point<float> at)
    { return snapshot.getPixelAt ((int)at.x, (int)at.y).getPerceivedBrightness() * 255.0f; };
    for (auto* meter : {static_cast<LampMeter*> (&e.levelMeter), static_cast<LampMeter*> (&e.gainReductionMeter)})
    {
        const auto lamp = meter->getLeftLamps()[7].getCentre() + meter->getPosition().toFloat();
        const auto gap = lamp.translated (0.0f, meter->getLeftLamps()[7].getHeight() * 0.5f + 0.75f);
        EXPECT_GE (brightness (lamp) - brightness (gap.translated (-9.0f, 0.0f)), 15.0f)
            << (meter == &e.levelMeter ? "level" : "reduction");
    }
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
    EditorTest::writePresetFile (*processor->getPresetStore(), "User/Bass", {});
    editor->refreshPresetList();
    editor->applyPreset ("User/Bass");
    settle();
    editor->deleteCurrentPreset();
    settle();
    write ("editor-dialog-delete");
}

// The longest of the preset messages: a 36-character name that went while the browser was open.
TEST_F (EditorScreenshots, vanishedPresetDialog)
{
    editor->choosePreset ("User/Thirty-Six Characters Long Name!");
    settle();
    write ("editor-dialog-vanished");
}
