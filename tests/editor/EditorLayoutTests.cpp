// The window's children: where they sit, under which parent, what shows after opening, and the
// order they stack in after each kind of change.
#include "EditorTestSupport.h"

#include "parameters/ParameterIds.h"

namespace
{
using EditorTest::EditorFixture;
using EditorTest::pump;

// One row of the hand-written layout: the name only labels failure messages, parent is compared
// with getParentComponent, and bounds are in the parent's coordinates. For example, modeButton's
// {48, 24} is measured from optionsPanel's corner, which itself sits at (568, 72) in the editor.
struct Placed
{
    const char* name;
    juce::Component* child;
    juce::Component* parent;
    juce::Rectangle<int> bounds;
};

// The layout written out once more by hand, so the editor's own table is checked, not trusted.
std::vector<Placed> expectedLayout (QuarnAudioProcessorEditor& e)
{
    // The six character flashes take the bounds of their buttons, but the index order differs from
    // the button order in the rows above. [1] has trafo's place and [3] has clara's, so a swapped
    // index shows up as wrong bounds. The dimmer starts below the 64-pixel header: 480 - 64 = 416
    // high.
    return {
        {"gritBackground", e.gritBackground.get(), &e, {0, 0, 800, 480}},
        {"infoPanelDismissLayer", &e.infoPanelDismissLayer, &e, {0, 0, 800, 480}},
        {"prevPresetButton", &e.prevPresetButton, &e, {172, 15, 34, 34}},
        {"presetDisplay", &e.presetDisplay, &e, {206, 15, 314, 34}},
        {"nextPresetButton", &e.nextPresetButton, &e, {520, 15, 34, 34}},
        {"slotAButton", &e.slotAButton, &e, {566, 15, 34, 34}},
        {"slotBButton", &e.slotBButton, &e, {606, 15, 34, 34}},
        {"optionsButton", &e.optionsButton, &e, {654, 15, 34, 34}},
        {"bypassButton", &e.bypassButton, &e, {702, 15, 50, 34}},
        {"optionsPanel", &e.optionsPanel, &e, {568, 72, 224, 280}},
        {"extraPanel", &e.extraPanel, &e, {360, 164, 192, 144}},
        {"modeButton", &e.modeButton, &e.optionsPanel, {48, 24, 128, 32}},
        {"linkModeButton", &e.linkModeButton, &e.optionsPanel, {48, 64, 128, 32}},
        {"safeLimiterButton", &e.safeLimiterButton, &e.optionsPanel, {48, 104, 128, 32}},
        {"inputHpfSlider", &e.inputHpfSlider, &e.optionsPanel, {40, 148, 64, 64}},
        {"inputLpfSlider", &e.inputLpfSlider, &e.optionsPanel, {120, 148, 64, 64}},
        {"hpfLabel", &e.hpfLabel, &e.optionsPanel, {40, 220, 64, 16}},
        {"lpfLabel", &e.lpfLabel, &e.optionsPanel, {120, 220, 64, 16}},
        {"versionLabel", &e.versionLabel, &e.optionsPanel, {16, 248, 192, 16}},
        {"clipOneButton", &e.clipOneButton, &e.extraPanel, {32, 24, 128, 32}},
        {"clipTwoButton", &e.clipTwoButton, &e.extraPanel, {32, 64, 128, 32}},
        {"filterTypeButton", &e.filterTypeButton, &e.extraPanel, {32, 104, 128, 32}},
        {"infoPanelToggleHitbox", &e.infoPanelToggleHitbox, &e, {32, 0, 128, 64}},
        {"infoPanel", &e.infoPanel, &e, {8, 72, 240, 288}},
        {"manualButton", &e.manualButton, &e.infoPanel, {56, 152, 128, 32}},
        {"websiteButton", &e.websiteButton, &e.infoPanel, {56, 192, 128, 32}},
        {"shortcutsButton", &e.shortcutsButton, &e.infoPanel, {56, 232, 128, 32}},
        {"inGainSlider", &e.inGainSlider, &e, {41, 96, 72, 336}},
        {"clampCeilSlider", &e.clampCeilSlider, &e, {137, 96, 40, 336}},
        {"outGainSlider", &e.outGainSlider, &e, {201, 96, 72, 336}},
        {"inLabel", &e.inLabel, &e, {32, 412, 96, 32}},
        {"clampLabel", &e.clampLabel, &e, {112, 412, 96, 32}},
        {"outLabel", &e.outLabel, &e, {192, 412, 96, 32}},
        {"releaseSlider", &e.releaseSlider, &e, {312, 128, 96, 96}},
        {"warmButton", &e.warmButton, &e, {424, 128, 64, 32}},
        {"claraButton", &e.claraButton, &e, {504, 128, 64, 32}},
        {"trafoButton", &e.trafoButton, &e, {424, 176, 64, 32}},
        {"tubeButton", &e.tubeButton, &e, {504, 176, 64, 32}},
        {"gritButton", &e.gritButton, &e, {424, 224, 64, 32}},
        {"fxButton", &e.fxButton, &e, {504, 224, 64, 32}},
        {"characterFlash[0] (warm)", &e.characterFlash[0], &e, {424, 128, 64, 32}},
        {"characterFlash[1] (trafo)", &e.characterFlash[1], &e, {424, 176, 64, 32}},
        {"characterFlash[2] (tube)", &e.characterFlash[2], &e, {504, 176, 64, 32}},
        {"characterFlash[3] (clara)", &e.characterFlash[3], &e, {504, 128, 64, 32}},
        {"characterFlash[4] (grit)", &e.characterFlash[4], &e, {424, 224, 64, 32}},
        {"characterFlash[5] (fx)", &e.characterFlash[5], &e, {504, 224, 64, 32}},
        {"gainReductionMeter", &e.gainReductionMeter, &e, {616, 128, 48, 272}},
        {"levelMeter", &e.levelMeter, &e, {696, 128, 48, 272}},
        {"bypassDimmer", &e.bypassDimmer, &e, {0, 64, 800, 416}},
    };
}

// Every component under the editor with its bounds, in child order, depth first.
std::vector<std::pair<juce::Component*, juce::Rectangle<int>>> snapshot (juce::Component& root)
{
    // Pre-order walk: each child is pushed, then all of its descendants, before its next sibling.
    // Two snapshots are therefore equal only when every bounds and every sibling order match.
    std::vector<std::pair<juce::Component*, juce::Rectangle<int>>> all;
    for (auto* child : root.getChildren())
    {
        all.push_back ({child, child->getBounds()});
        // Recursion depth follows the component tree; a component with no children adds nothing
        // here.
        const auto below = snapshot (*child);
        all.insert (all.end(), below.begin(), below.end());
    }
    return all;
}

struct EditorLayout : EditorFixture
{
    // JUCE gives -1 for a component that is not a direct child of the editor. The assertion in
    // expectBottomToTop relies on that to catch a component nested under another parent.
    int indexOf (juce::Component& c) { return editor->getIndexOfChildComponent (&c); }

    // Each component lies above the one before it.
    void expectBottomToTop (std::initializer_list<std::pair<const char*, juce::Component*>> order, const char* after)
    {
        // Points into the initializer_list, which lives for the whole call, so the pointer stays
        // valid across iterations.
        const std::pair<const char*, juce::Component*>* previous = nullptr;
        for (const auto& entry : order)
        {
            // A failing ASSERT in a void helper returns only from this helper. The test goes on
            // with the caller's next check.
            ASSERT_GE (indexOf (*entry.second), 0) << entry.first << " is not the editor's child (" << after << ")";
            if (previous != nullptr)
            {
                // Only neighbours are compared, strictly. With a, b, c listed, a < b and b < c
                // together give the full order without checking a against c.
                EXPECT_GT (indexOf (*entry.second), indexOf (*previous->second))
                    << entry.first << " should be above " << previous->first << " after " << after;
            }
            previous = &entry;
        }
    }

    // The order that holds after every change: background, controls, header, hit box.
    void expectBaseOrder (const char* after)
    {
        auto& e = *editor;
        expectBottomToTop ({{"gritBackground", e.gritBackground.get()},
                            {"inGainSlider", &e.inGainSlider},
                            {"prevPresetButton", &e.prevPresetButton},
                            {"presetDisplay", &e.presetDisplay},
                            {"nextPresetButton", &e.nextPresetButton},
                            {"slotAButton", &e.slotAButton},
                            {"slotBButton", &e.slotBButton},
                            {"optionsButton", &e.optionsButton},
                            {"bypassButton", &e.bypassButton},
                            {"infoPanelToggleHitbox", &e.infoPanelToggleHitbox}},
                           after);
        // The background must be the lowest child, not merely below the slider listed after it.
        EXPECT_EQ (indexOf (*e.gritBackground), 0) << after;
        // prevPresetButton is the lowest of the header buttons in the order above. Being below it
        // therefore puts each of these controls under the whole header.
        for (auto* control : std::initializer_list<juce::Component*>{
                 &e.warmButton, &e.fxButton, &e.levelMeter, &e.gainReductionMeter, &e.releaseSlider, &e.outLabel})
            EXPECT_LT (indexOf (*control), indexOf (e.prevPresetButton)) << after;
    }
};
} // namespace

TEST_F (EditorLayout, everyChildSitsAtItsPlaceUnderItsParent)
{
    open();
    // The expected bounds below are absolute numbers for an 800 by 480 editor, so they only make
    // sense at that size.
    ASSERT_EQ (editor->getWidth(), 800);
    ASSERT_EQ (editor->getHeight(), 480);

    const auto expected = expectedLayout (*editor);
    for (const auto& row : expected)
    {
        ASSERT_NE (row.child, nullptr) << row.name;
        EXPECT_EQ (row.child->getBounds(), row.bounds) << row.name;
        EXPECT_EQ (row.child->getParentComponent(), row.parent) << row.name;
    }

    // The editor's own table places the same children, no more.
    const auto table = editor->layoutTable();
    // Equal size plus each expected child found exactly once means the table has no extra child
    // and no duplicate. The expected rows are all distinct children.
    EXPECT_EQ (table.size(), expected.size());
    for (const auto& row : expected)
        EXPECT_EQ (std::count_if (table.begin(), table.end(), [&] (const auto& r) { return r.child == row.child; }), 1)
            << row.name;

    // The gain reduction meter sits left of the level meter: 616 against 696 in the table.
    EXPECT_LT (editor->gainReductionMeter.getX(), editor->levelMeter.getX());
    // clickFlash is not in the layout table; it gets a parent only when it first flashes.
    EXPECT_EQ (editor->clickFlash.getParentComponent(), nullptr) << "no parent before its first flash";
}

TEST_F (EditorLayout, aSecondResizedChangesNoBoundsAndNoOrder)
{
    open();
    // Sent synchronously, so the button's listeners have acted before the snapshot is taken.
    editor->optionsButton.setToggleState (true, juce::sendNotificationSync);
    const auto before = snapshot (*editor);

    // resized called directly, then through setSize with the size unchanged. Neither path may move
    // or restack anything.
    editor->resized();
    EXPECT_EQ (snapshot (*editor), before);

    editor->setSize (800, 480);
    EXPECT_EQ (snapshot (*editor), before);
}

TEST_F (EditorLayout, theDimmerNeverGetsANegativeHeight)
{
    open (false);
    // 40 - 64 would give a height of -24; the expected height is 0.
    editor->setSize (800, 40);
    EXPECT_EQ (editor->bypassDimmer.getBounds(), juce::Rectangle<int> (0, 64, 800, 0));
    // Back at full height, 480 - 64 = 416 again, so the clamp leaves no trace.
    editor->setSize (800, 480);
    EXPECT_EQ (editor->bypassDimmer.getBounds(), juce::Rectangle<int> (0, 64, 800, 416));
}

TEST_F (EditorLayout, afterOpeningThePanelsAreClosedAndTheControlsShow)
{
    open();
    auto& e = *editor;

    // One component from each group stands for the rest; for example, only warmButton and fxButton
    // of the six character buttons.
    const std::pair<const char*, juce::Component*> shown[]{
        {"gritBackground", e.gritBackground.get()},
        {"prevPresetButton", &e.prevPresetButton},
        {"presetDisplay", &e.presetDisplay},
        {"nextPresetButton", &e.nextPresetButton},
        {"slotAButton", &e.slotAButton},
        {"slotBButton", &e.slotBButton},
        {"optionsButton", &e.optionsButton},
        {"bypassButton", &e.bypassButton},
        {"infoPanelToggleHitbox", &e.infoPanelToggleHitbox},
        {"levelMeter", &e.levelMeter},
        {"gainReductionMeter", &e.gainReductionMeter},
        {"warmButton", &e.warmButton},
        {"fxButton", &e.fxButton},
        {"inGainSlider", &e.inGainSlider},
        {"inLabel", &e.inLabel},
        {"releaseSlider", &e.releaseSlider},
        {"modeButton", &e.modeButton},
        {"inputLpfSlider", &e.inputLpfSlider},
        {"versionLabel", &e.versionLabel},
        {"clipOneButton", &e.clipOneButton},
        {"shortcutsButton", &e.shortcutsButton},
    };
    for (const auto& [name, component] : shown)
        EXPECT_TRUE (component->isVisible()) << name;

    // characterFlash[0] and [5] are the first and last of the six flashes.
    const std::pair<const char*, juce::Component*> hidden[]{
        {"optionsPanel", &e.optionsPanel},
        {"extraPanel", &e.extraPanel},
        {"infoPanel", &e.infoPanel},
        {"infoPanelDismissLayer", &e.infoPanelDismissLayer},
        {"presetFlash", &e.presetFlash},
        {"bypassDimmer", &e.bypassDimmer},
        {"characterFlash[0]", &e.characterFlash[0]},
        {"characterFlash[5]", &e.characterFlash[5]},
    };
    for (const auto& [name, component] : hidden)
        EXPECT_FALSE (component->isVisible()) << name;

    EXPECT_FALSE (e.extraPanelVisible);
    // The editor's recorded count equals the processor's, so it has taken in every state change
    // made before opening.
    EXPECT_EQ (e.lastStateChangeCount, processor->getStateChangeCount());
    EXPECT_EQ (e.versionLabel.getText(), "Quarn v1.2.5");
    EXPECT_EQ (e.presetDisplay.getButtonText(), " Default ");
    EXPECT_TRUE (e.presetDisplay.getProperties()["isPresetDisplay"]);
    EXPECT_EQ (e.inputHpfSlider.getProperties()["filterParam"].toString(), "inputHpf");
    EXPECT_EQ (e.inputLpfSlider.getProperties()["filterParam"].toString(), "inputLpf");
}

TEST_F (EditorLayout, onlyTheExtraPanelsButtonsAndTheEditorWantTheKeyboard)
{
    open (false);
    auto& e = *editor;
    // Among the components checked, only the editor itself and the extra panel's three buttons
    // want the keyboard. Focus falls back to the editor rather than landing on any listed control.
    EXPECT_TRUE (e.getWantsKeyboardFocus());
    for (auto* button : {&e.clipOneButton, &e.clipTwoButton, &e.filterTypeButton})
        EXPECT_TRUE (button->getWantsKeyboardFocus()) << button->getButtonText();

    // getName() labels the failure; it may be empty for components never given a name.
    for (auto* c : std::initializer_list<juce::Component*>{
             &e.prevPresetButton,  &e.presetDisplay,         &e.nextPresetButton, &e.slotAButton,
             &e.slotBButton,       &e.optionsButton,         &e.bypassButton,     &e.modeButton,
             &e.safeLimiterButton, &e.linkModeButton,        &e.manualButton,     &e.websiteButton,
             &e.shortcutsButton,   &e.infoPanelToggleHitbox, &e.warmButton,       &e.trafoButton,
             &e.tubeButton,        &e.claraButton,           &e.gritButton,       &e.fxButton,
             &e.inGainSlider,      &e.clampCeilSlider,       &e.outGainSlider,    &e.releaseSlider,
             &e.inputHpfSlider,    &e.inputLpfSlider})
        EXPECT_FALSE (c->getWantsKeyboardFocus()) << c->getName();
}

TEST_F (EditorLayout, layersStackInTheirOrderAfterEveryKindOfChange)
{
    open();
    auto& e = *editor;
    // Every step below changes one thing and then checks the base order again, plus the layers
    // that step adds.
    expectBaseOrder ("opening");

    set (ParameterIds::bypassOn, 1.0f);
    settle();
    ASSERT_TRUE (e.bypassDimmer.isVisible());
    expectBaseOrder ("bypass on");
    // Once bypass is on, every control lies under the dimmer, while the header stays above it.
    for (auto* control : std::initializer_list<juce::Component*>{&e.releaseSlider, &e.warmButton, &e.fxButton,
                                                                 &e.levelMeter, &e.outGainSlider, &e.outLabel})
        EXPECT_LT (indexOf (*control), indexOf (e.bypassDimmer)) << "bypass on";
    expectBottomToTop ({{"bypassDimmer", &e.bypassDimmer}, {"prevPresetButton", &e.prevPresetButton}}, "bypass on");

    click (e.optionsButton);
    ASSERT_TRUE (e.optionsPanel.isVisible());
    expectBaseOrder ("options opened");
    // The options panel goes between the dimmer and the header; clickFlash ends up above
    // everything listed.
    expectBottomToTop ({{"bypassDimmer", &e.bypassDimmer},
                        {"optionsPanel", &e.optionsPanel},
                        {"prevPresetButton", &e.prevPresetButton},
                        {"clickFlash", &e.clickFlash}},
                       "options opened");

    // Set through the flag and the update call, not by a click; the extra panel must stack above
    // the options panel.
    e.extraPanelVisible = true;
    e.updateExtraPanelVisibility();
    expectBottomToTop ({{"bypassDimmer", &e.bypassDimmer},
                        {"optionsPanel", &e.optionsPanel},
                        {"extraPanel", &e.extraPanel},
                        {"prevPresetButton", &e.prevPresetButton}},
                       "extra panel shown");

    click (e.infoPanelToggleHitbox);
    ASSERT_TRUE (e.infoPanel.isVisible());
    expectBaseOrder ("information panel opened");
    // While the information panel is open, its dismiss layer covers the header buttons, the panel
    // lies over that layer, and the toggle hit box stays on top so it can close the panel again.
    expectBottomToTop ({{"bypassDimmer", &e.bypassDimmer},
                        {"extraPanel", &e.extraPanel},
                        {"bypassButton", &e.bypassButton},
                        {"infoPanelDismissLayer", &e.infoPanelDismissLayer},
                        {"infoPanel", &e.infoPanel},
                        {"infoPanelToggleHitbox", &e.infoPanelToggleHitbox}},
                       "information panel opened");

    // A click on the dismiss layer hides both the layer and the panel.
    click (e.infoPanelDismissLayer);
    EXPECT_FALSE (e.infoPanel.isVisible());
    EXPECT_FALSE (e.infoPanelDismissLayer.isVisible());

    // A character button's flash lies over the header; the preset flash with it.
    click (e.warmButton);
    // Index 0 is warm's flash, as in the layout table.
    ASSERT_TRUE (e.characterFlash[0].isVisible());
    expectBottomToTop ({{"bypassButton", &e.bypassButton},
                        {"infoPanelToggleHitbox", &e.infoPanelToggleHitbox},
                        {"characterFlash[0]", &e.characterFlash[0]}},
                       "a character button's click");

    click (e.nextPresetButton);
    expectBaseOrder ("a preset step");
    // The preset flash must lie above the hit box, the top layer of the base order.
    expectBottomToTop ({{"infoPanelToggleHitbox", &e.infoPanelToggleHitbox}, {"presetFlash", &e.presetFlash}},
                       "a preset step");

    // A change message and a slot switch keep the order.
    click (e.slotBButton);
    settle();
    expectBaseOrder ("a slot switch");
    // The slot switch arrives as a change message, handled in settle; the dimmer must still be
    // under the options panel afterwards.
    expectBottomToTop ({{"bypassDimmer", &e.bypassDimmer}, {"optionsPanel", &e.optionsPanel}}, "a slot switch");

    set (ParameterIds::bypassOn, 0.0f);
    settle();
    // With bypass off again, the base order must be unchanged.
    expectBaseOrder ("bypass off");
}
