// Building the window in one pass, and taking it apart in an order a host may start at any time.
#include "ui/editor/QuarnAudioProcessorEditor.h"

#include "parameters/ParameterIds.h"
#include "ui/look/EmbeddedImage.h"
#include "ui/look/UiFonts.h"
#include "ui/look/UiPalette.h"

namespace
{
// The text colour shared by the faders, the knobs and the IN, CLAMP and OUT labels.
const juce::Colour dark{0xff1c1c1c};
} // namespace

// Both meters are handed meterValues, which is built just before them in this list from the
// exchange's peak and gain-reduction values, a channel-count callback and a pointer to the
// processor's block count.
QuarnAudioProcessorEditor::QuarnAudioProcessorEditor (QuarnAudioProcessor& p)
    : juce::AudioProcessorEditor (p)
    , audioProcessor (p)
    , prevPresetButton ("<", UiFonts::medium (18.0f))
    , nextPresetButton (">", UiFonts::medium (18.0f))
    , presetDisplay ("Default", UiFonts::medium (17.0f))
    , slotAButton ("A", UiFonts::medium (18.0f))
    , slotBButton ("B", UiFonts::medium (18.0f))
    , optionsButton ("+", UiFonts::medium (23.0f))
    , bypassButton ("BYP", UiFonts::medium (18.0f))
    , modeButton ("MODERN", UiFonts::medium (15.0f))
    , safeLimiterButton ("SAFE", UiFonts::medium (15.0f))
    , linkModeButton ("STEREO", UiFonts::medium (15.0f))
    , clipOneButton ("ONE OFF", UiFonts::medium (15.0f))
    , clipTwoButton ("TWO OFF", UiFonts::medium (15.0f))
    , filterTypeButton ("SV TPT", UiFonts::medium (15.0f))
    , manualButton ("MANUAL", UiFonts::medium (15.0f))
    , websiteButton ("WEBSITE", UiFonts::medium (15.0f))
    , shortcutsButton ("SHORTCUTS", UiFonts::medium (15.0f))
    , meterValues (
          p.getEditorExchange().outputPeakDb, p.getEditorExchange().gainReductionDb,
          [&p] { return p.getTotalNumOutputChannels(); }, &p.getBlockCount())
    , levelMeter (meterValues)
    , gainReductionMeter (meterValues)
{
    // The faces decode while the editor and its window are set up; a paint waits only for the face
    // it shows.
    backgroundImage = sharedEmbeddedImageSoon ({"QUARN_BG_png"});
    gritBackgroundImage = sharedEmbeddedImageSoon ({"QUARN_BG_GRIT_png"});

    // The first resized runs before any child is added and before the background exists.
    setSize (800, 480);
    // As a keyboard focus container, the editor keeps Tab navigation among its own children; most
    // of them refuse focus below, so the editor itself receives the keys.
    setWantsKeyboardFocus (true);
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);
    setLookAndFeel (&mainLookAndFeel);
    // Owned here for the preset browser's call-out box. The destructor detaches it from any open
    // box before resetting it.
    calloutLookAndFeel = std::make_unique<TransparentCalloutLaf_Global>();

    audioProcessor.addChangeListener (this);
    // Taken after registering as a change listener, so a change arriving between the two steps
    // still reaches the listener.
    lastStateChangeCount = audioProcessor.getStateChangeCount();
    presetStore = audioProcessor.getPresetStore();

    // The images come back in the order asked for: the 96x96 knob, the 40x40 white thumb and the
    // 72x40 pink thumb. The thumb rectangles below repeat these sizes.
    const auto images = sharedEmbeddedImages (
        {{"QUARN_KNOB_WHITE_png", 96, 96}, {"QUARN_SLIDER_WHITE_png", 40, 40}, {"QUARN_SLIDER_PINK_png", 72, 40}});
    knobImage = images[0];
    whiteThumbImage = images[1];
    pinkThumbImage = images[2];
    whiteThumbLookAndFeel = std::make_unique<QuarnThumbLAF> (whiteThumbImage, juce::Rectangle<int> (0, 0, 40, 40));
    pinkThumbLookAndFeel = std::make_unique<QuarnThumbLAF> (pinkThumbImage, juce::Rectangle<int> (0, 0, 72, 40));
    knobLookAndFeel = std::make_unique<QuarnKnobLAF> (knobImage);
    smallKnobLookAndFeel = std::make_unique<QuarnSmallWhiteKnobLAF>();

    // The background is opaque, lets every click through and covers the whole editor. Because the
    // first resized ran before it existed, its bounds are set here, and toBack keeps every later
    // child above it.
    gritBackground = std::make_unique<GritBackgroundLayer>();
    gritBackground->setOpaque (true);
    gritBackground->setInterceptsMouseClicks (false, false);
    gritBackground->setImages (backgroundImage, gritBackgroundImage);
    gritBackground->setBounds (getLocalBounds());
    addAndMakeVisible (*gritBackground);
    gritBackground->toBack();

    // Parameter listeners are added last, inside showCurrentState, so no callback can reach a
    // control that does not exist yet.
    setUpHeader();
    setUpPanels();
    setUpCharacterButtons();
    setUpSliders();
    showCurrentState();
}

// Every bar button reports clicks to the editor. Only those asked for flip their toggle state on a
// click.
void QuarnAudioProcessorEditor::addBarButton (BarButton& button, bool clickingToggles)
{
    addAndMakeVisible (button);
    button.addListener (this);
    if (clickingToggles)
        button.setClickingTogglesState (true);
}

void QuarnAudioProcessorEditor::setUpHeader()
{
    // The arrows and the preset display do not toggle; they only report the click.
    addBarButton (prevPresetButton, false);
    addBarButton (nextPresetButton, false);
    prevPresetButton.setForceLightText (true);
    nextPresetButton.setForceLightText (true);
    addBarButton (presetDisplay, false);
    presetDisplay.setForceLightText (true);

    // The editor keeps the keyboard focus for its shortcuts; only the extra panel's buttons take it.
    for (auto* button : {&prevPresetButton, &presetDisplay, &nextPresetButton, &slotAButton, &slotBButton,
                         &optionsButton, &bypassButton, &modeButton, &safeLimiterButton, &linkModeButton, &manualButton,
                         &websiteButton, &shortcutsButton})
        button->setWantsKeyboardFocus (false);

    // The display fires on mouse-down, so the browser opens on the press rather than on release.
    presetDisplay.setTriggeredOnMouseDown (true);
    presetDisplay.getProperties().set ("isPresetDisplay", true);

    addBarButton (slotAButton, false);
    addBarButton (slotBButton, false);
    // A right-click opens the slot menu for slot 0 or 1, anchored to the button that was clicked.
    slotAButton.onRightClick = [this] (const juce::MouseEvent&) { showSlotMenu (0, &slotAButton); };
    slotBButton.onRightClick = [this] (const juce::MouseEvent&) { showSlotMenu (1, &slotBButton); };
    updateSlotSelection();

    // The options and bypass buttons flip on each click; the options handler below reads that new
    // state.
    addBarButton (optionsButton, true);
    addBarButton (bypassButton, true);

    for (auto* button : {&prevPresetButton, &presetDisplay, &nextPresetButton, &slotAButton, &slotBButton,
                         &optionsButton, &bypassButton})
        button->setToggleStyle();

    // The two arrows get mirrored corner flags and the display between them gets none, so the
    // three buttons join into one bar.
    prevPresetButton.setCornerRadius (12.0f, true, false, true, false);
    nextPresetButton.setCornerRadius (12.0f, false, true, false, true);
    presetDisplay.setCornerRadius (0.0f);

    // Bypass follows the bypassOn parameter through this attachment, in both directions.
    bypassAttachment =
        std::make_unique<ButtonAttachment> (audioProcessor.getParameterState(), ParameterIds::bypassOn, bypassButton);

    // The dimmer and the preset flash are added hidden; showCurrentState and later code decide
    // when they are shown.
    addChildComponent (bypassDimmer);
    bypassDimmer.setFillColour (juce::Colours::black);
    bypassDimmer.setCornerRadius (0.0f);
    addChildComponent (presetFlash);
    presetFlash.setFillColour (juce::Colours::white);
    presetFlash.setCornerRadius (0.0f);

    // By the time onClick runs, the click has already flipped the toggle state, so the panel opens
    // or closes to match the button.
    optionsButton.onClick = [this] { toggleOptionsPanel (optionsButton.getToggleState()); };
}

void QuarnAudioProcessorEditor::setUpPanels()
{
    // Both panels start hidden and are non-opaque, so the background shows through around their
    // contents.
    for (auto* panel : {&optionsPanel, &extraPanel})
    {
        addChildComponent (*panel);
        panel->setOpaque (false);
    }

    for (auto* button : {&modeButton, &safeLimiterButton, &linkModeButton})
        optionsPanel.addAndMakeVisible (button);
    optionsPanel.addAndMakeVisible (inputHpfSlider);
    optionsPanel.addAndMakeVisible (inputLpfSlider);
    optionsPanel.addAndMakeVisible (hpfLabel);
    optionsPanel.addAndMakeVisible (lpfLabel);
    // These keep the keyboard focus a click gives them, but never click on Return: it is left
    // unhandled for the host (on Linux it stays with the editor's window while that has the focus).
    for (auto* button : {&clipOneButton, &clipTwoButton, &filterTypeButton})
    {
        extraPanel.addAndMakeVisible (button);
        button->setClicksOnReturn (false);
    }

    // These nine buttons all report to the editor's own listener and are drawn in the filled
    // style.
    for (auto* button : {&modeButton, &safeLimiterButton, &linkModeButton, &clipOneButton, &clipTwoButton,
                         &filterTypeButton, &manualButton, &websiteButton, &shortcutsButton})
    {
        button->addListener (this);
        button->setFilledStyle();
    }

    addChildComponent (infoPanel);
    infoPanel.setOpaque (false);
    addChildComponent (infoPanelDismissLayer);
    infoPanelDismissLayer.panel = &infoPanel;
    // The layer only closes the info panel, and never opens it: it acts only while the panel is
    // visible and the editor is not closing.
    infoPanelDismissLayer.onDismiss = [this]
    {
        if (!isClosing && infoPanel.isVisible())
            toggleInfoPanel();
    };

    // The hitbox is a text button with no text and all four colours transparent, given its own
    // look and feel. It adds a clickable area that toggles the info panel and never takes focus.
    addAndMakeVisible (infoPanelToggleHitbox);
    infoPanelToggleHitbox.setButtonText ({});
    for (auto id : {juce::TextButton::buttonColourId, juce::TextButton::buttonOnColourId,
                    juce::TextButton::textColourOffId, juce::TextButton::textColourOnId})
        infoPanelToggleHitbox.setColour (id, juce::Colours::transparentBlack);
    infoPanelToggleHitbox.setWantsKeyboardFocus (false);
    hitboxLookAndFeel = std::make_unique<HalvexHitboxLNF>();
    infoPanelToggleHitbox.setLookAndFeel (hitboxLookAndFeel.get());
    infoPanelToggleHitbox.onClick = [this] { toggleInfoPanel(); };

    for (auto* button : {&manualButton, &websiteButton, &shortcutsButton})
        infoPanel.addAndMakeVisible (button);
    // The manual and website buttons have fixed colours; shortcuts takes its colours from its
    // setting in updateShortcutsButton.
    for (auto* button : {&manualButton, &websiteButton})
        setBarButtonColours (*button, UiPalette::controlFill, juce::Colours::white, UiPalette::panelGrey);
    updateShortcutsButton();

    // Captions are filled in from the current values before any panel is shown. The clip and
    // filter buttons read the editor exchange, not parameters.
    refreshStateCaptions();
    updateClipShapeButton (clipOneButton, "ONE", audioProcessor.getEditorExchange().clipShapeOne.load());
    updateClipShapeButton (clipTwoButton, "TWO", audioProcessor.getEditorExchange().clipShapeTwo.load());
    updateFilterTypeButton();
    updateExtraPanelVisibility();

    optionsPanel.addAndMakeVisible (versionLabel);
    // The version text comes from the JucePlugin_VersionString build macro.
    versionLabel.setText ("Quarn v" + juce::String (JucePlugin_VersionString), juce::dontSendNotification);
    versionLabel.setFont (UiFonts::bold (16.0f));
    versionLabel.setColour (juce::Label::textColourId, UiPalette::accentPink);
    versionLabel.setJustificationType (juce::Justification::centred);
    versionLabel.setInterceptsMouseClicks (false, false);

    // Added in this order, the level meter lies above the gain-reduction meter wherever the two
    // overlap.
    addAndMakeVisible (gainReductionMeter);
    addAndMakeVisible (levelMeter);
}

void QuarnAudioProcessorEditor::setUpCharacterButtons()
{
    // The character buttons toggle on click, refuse keyboard focus, and are muted when off, with
    // the control fill as their text when on.
    for (auto* button : characterButtons())
    {
        button->setClickingTogglesState (true);
        button->setColour (juce::TextButton::buttonColourId, UiPalette::controlFill);
        button->setColour (juce::TextButton::textColourOffId, UiPalette::textMuted);
        button->setColour (juce::TextButton::textColourOnId, UiPalette::controlFill);
        button->setLookAndFeel (&buttonLookAndFeel);
        button->setWantsKeyboardFocus (false);
        addAndMakeVisible (button);
    }

    auto& tree = audioProcessor.getParameterState();
    // Each button follows its parameter through an attachment made after the button is fully set
    // up.
    warmAttachment = std::make_unique<ButtonAttachment> (tree, ParameterIds::warm, warmButton);
    trafoAttachment = std::make_unique<ButtonAttachment> (tree, ParameterIds::trafo, trafoButton);
    tubeAttachment = std::make_unique<ButtonAttachment> (tree, ParameterIds::tube, tubeButton);
    claraAttachment = std::make_unique<ButtonAttachment> (tree, ParameterIds::clara, claraButton);
    gritAttachment = std::make_unique<ButtonAttachment> (tree, ParameterIds::grit, gritButton);
    fxAttachment = std::make_unique<ButtonAttachment> (tree, ParameterIds::fx, fxButton);

    // The i-th flash overlay belongs to the i-th button; characterButtons fixes that order.
    const auto buttons = characterButtons();
    for (size_t i = 0; i < buttons.size(); ++i)
        attachCharacterFlash (*buttons[i], characterFlash[i]);
}

// Wraps whatever onClick the button already has and runs it first. Any onClick set after this call
// would replace the flash.
void QuarnAudioProcessorEditor::attachCharacterFlash (AnimatedQuarnTextButton& button, EphemeralOverlay& overlay)
{
    addChildComponent (overlay);
    overlay.setFillColour (juce::Colours::white.withAlpha ((juce::uint8)0x66));
    overlay.setCornerRadius (12.0f);

    button.onClick = [&overlay, previous = std::move (button.onClick)]
    {
        if (previous)
            previous();

        // The overlay is raised above the button without taking keyboard focus, then flashed.
        overlay.toFront (false);
        overlay.flash (60, 260, 0.6f, 1);
    };
}

void QuarnAudioProcessorEditor::setUpSliders()
{
    // The faders are vertical with no text box and no value overlay. Without snapping to the
    // mouse, a click does not make the value jump.
    const auto setUpFader = [this] (InteractiveSlider& slider, QuarnThumbLAF& look)
    {
        slider.setSliderStyle (juce::Slider::LinearVertical);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        slider.setLookAndFeel (&look);
        slider.setColour (juce::Slider::textBoxTextColourId, dark);
        slider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
        slider.setNumDecimalPlacesToDisplay (2);
        slider.valueFontHeight = 18.0f;
        slider.setSliderSnapsToMousePosition (false);
        slider.showValueOverlay = false;
        slider.setWantsKeyboardFocus (false);
        addAndMakeVisible (slider);
    };
    setUpFader (inGainSlider, *pinkThumbLookAndFeel);
    setUpFader (clampCeilSlider, *whiteThumbLookAndFeel);
    setUpFader (outGainSlider, *pinkThumbLookAndFeel);

    releaseSlider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    releaseSlider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    releaseSlider.setLookAndFeel (knobLookAndFeel.get());
    releaseSlider.setNumDecimalPlacesToDisplay (2);
    releaseSlider.setWantsKeyboardFocus (false);
    addAndMakeVisible (releaseSlider);
    releaseSlider.setColour (juce::Slider::textBoxTextColourId, dark);
    releaseSlider.setValueFont ("Jost", juce::Font::bold);
    releaseSlider.valueFontHeight = 21.0f;

    // The filter knobs show whole numbers only. Each carries its parameter id as the "filterParam"
    // property.
    for (auto [slider, id] :
         {std::pair{&inputHpfSlider, ParameterIds::inputHpf}, {&inputLpfSlider, ParameterIds::inputLpf}})
    {
        slider->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        slider->setLookAndFeel (smallKnobLookAndFeel.get());
        slider->setColour (juce::Slider::textBoxTextColourId, dark);
        slider->setNumDecimalPlacesToDisplay (0);
        slider->wholeNumberValues = true;
        slider->valueDecimals = 0;
        slider->setValueFont ("Montserrat", juce::Font::plain);
        slider->valueFontHeight = 16.0f;
        slider->setWantsKeyboardFocus (false);
        slider->getProperties().set ("filterParam", juce::String (id));
    }

    auto& tree = audioProcessor.getParameterState();
    // The attachments come after the styling, so each slider takes its range and value from its
    // parameter once its look is set.
    inGainAttachment = std::make_unique<SliderAttachment> (tree, ParameterIds::inGainDb, inGainSlider);
    clampCeilAttachment = std::make_unique<SliderAttachment> (tree, ParameterIds::clampCeilDb, clampCeilSlider);
    outGainAttachment = std::make_unique<SliderAttachment> (tree, ParameterIds::outGainDb, outGainSlider);
    releaseAttachment = std::make_unique<SliderAttachment> (tree, ParameterIds::releaseMs, releaseSlider);
    inputHpfAttachment = std::make_unique<SliderAttachment> (tree, ParameterIds::inputHpf, inputHpfSlider);
    inputLpfAttachment = std::make_unique<SliderAttachment> (tree, ParameterIds::inputLpf, inputLpfSlider);

    for (auto [label, text] : {std::pair{&hpfLabel, "hpf"}, {&lpfLabel, "lpf"}})
    {
        label->setText (text, juce::dontSendNotification);
        label->setFont (UiFonts::medium (16.0f));
        label->setColour (juce::Label::textColourId, juce::Colours::white);
        label->setJustificationType (juce::Justification::centred);
        label->setInterceptsMouseClicks (false, false);
    }

    // All three labels start dark in the Jost face; CLAMP then turns pink, and the grit colours
    // later recolour IN and OUT.
    for (auto [label, text] : {std::pair{&inLabel, "IN"}, {&clampLabel, "CLAMP"}, {&outLabel, "OUT"}})
    {
        addAndMakeVisible (label);
        label->setJustificationType (juce::Justification::centred);
        label->setFont (UiFonts::jost (26.0f));
        label->setColour (juce::Label::textColourId, dark);
        label->setInterceptsMouseClicks (false, false);
        label->setText (text, juce::dontSendNotification);
        label->setAlpha (1.0f);
    }
    clampLabel.setColour (juce::Label::textColourId, UiPalette::accentPink);

    // Each fader gets the label it shows its value through.
    inGainSlider.setValueLabel (&inLabel);
    clampCeilSlider.setValueLabel (&clampLabel);
    outGainSlider.setValueLabel (&outLabel);
}

// The preset display, the dimmer and the background as the processor stands, without a fade;
// the parameter listeners come last, once everything they touch exists.
void QuarnAudioProcessorEditor::showCurrentState()
{
    // The list is only read here if nothing has loaded it yet.
    if (!presetListLoaded)
        refreshPresetList();
    updatePresetDisplay();

    auto& tree = audioProcessor.getParameterState();
    if (auto* bypass = tree.getParameter (ParameterIds::bypassOn))
    {
        // A bypass value above 0.5 counts as on. The dimmer is then set straight to alpha 0.8 and
        // shown, or to 0 and hidden, with no fade.
        bypassDimmerShown = bypass->getValue() > 0.5f;
        bypassDimmer.setAlpha (bypassDimmerShown ? 0.8f : 0.0f);
        bypassDimmer.setVisible (bypassDimmerShown);
    }
    refreshZOrder();

    // Listeners are added only for ids the tree holds, and bypassOn is added on its own.
    for (const auto* id : trackedParameterIds)
        if (tree.getParameter (id) != nullptr)
            tree.addParameterListener (id, this);
    tree.addParameterListener (ParameterIds::bypassOn, this);

    if (auto* grit = tree.getRawParameterValue (ParameterIds::grit))
    {
        // A grit value above 0.5 counts as on. The face switches without animation and the text
        // colours are set to match.
        const auto gritOn = grit->load() > 0.5f;
        showGritFace (gritOn, false);
        applyGritTextColours (gritOn);
    }
}

void QuarnAudioProcessorEditor::showGritFace (bool gritOn, bool animate)
{
    gritBackground->setGritVisible (gritOn, animate);
}

// isClosing is set first, so every entry point that checks it (the browser toggle, the dialogs,
// the dismiss layer) returns at once during the teardown below.
QuarnAudioProcessorEditor::~QuarnAudioProcessorEditor()
{
    isClosing = true;

    // Dialogs, animations and any pending async update are stopped before any control goes, so
    // none of them runs against a half-destroyed editor.
    dialogs.closeAll();

    cancelOwnDesktopAnimations();
    panelAnimator.cancelAllAnimations (false);
    cancelPendingUpdate();

    for (auto* slider :
         {&inGainSlider, &clampCeilSlider, &outGainSlider, &releaseSlider, &inputHpfSlider, &inputLpfSlider})
        slider->dismissInlineEditors();

    // The attachments are released while their sliders and buttons still exist.
    for (auto* attachment : {&inGainAttachment, &outGainAttachment, &clampCeilAttachment, &releaseAttachment,
                             &inputHpfAttachment, &inputLpfAttachment})
        attachment->reset();
    for (auto* attachment : {&warmAttachment, &trafoAttachment, &tubeAttachment, &claraAttachment, &gritAttachment,
                             &fxAttachment, &bypassAttachment})
        attachment->reset();

    // The box may outlive the editor. It stops calling back into this editor and drops the look
    // and feel reset just below, and a command message is posted for it to handle later instead of
    // deleting it here.
    if (auto* callout = presetCallout.getComponent())
    {
        callout->removeComponentListener (this);
        callout->setLookAndFeel (nullptr);
        callout->postCommandMessage (0x4F83A04B);
        presetCallout = nullptr;
    }
    closeSlotMenu();
    // Reset only after the callout no longer uses it.
    calloutLookAndFeel.reset();

    // Unregistered here, so no processor or parameter callback reaches the editor once its members
    // start to go.
    audioProcessor.removeChangeListener (this);
    auto& tree = audioProcessor.getParameterState();
    for (const auto* id : trackedParameterIds)
        tree.removeParameterListener (id, this);
    tree.removeParameterListener (ParameterIds::bypassOn, this);

    // Every component drops its look and feel before the owned look-and-feel objects are destroyed
    // with the members. The editor itself drops mainLookAndFeel last.
    for (auto* button : characterButtons())
        button->setLookAndFeel (nullptr);
    for (auto* slider :
         {&inGainSlider, &outGainSlider, &clampCeilSlider, &releaseSlider, &inputHpfSlider, &inputLpfSlider})
        slider->setLookAndFeel (nullptr);
    infoPanelToggleHitbox.setLookAndFeel (nullptr);
    hitboxLookAndFeel.reset();
    setLookAndFeel (nullptr);
}

// The desktop's animator is shared by every window of the process: only animations of this
// window's own components are cancelled, others' call-outs go on fading.
void QuarnAudioProcessorEditor::cancelOwnDesktopAnimations()
{
    // Returns at once if the shared animator has nothing running.
    auto& animator = juce::Desktop::getInstance().getAnimator();
    if (!animator.isAnimating())
        return;

    // Walks a component and all of its descendants, cancelling each running animation without
    // jumping it to its end state.
    std::function<void (juce::Component&)> cancelWithin = [&] (juce::Component& component)
    {
        if (animator.isAnimating (&component))
            animator.cancelAnimation (&component, false);
        for (auto* child : component.getChildren())
            cancelWithin (*child);
    };
    cancelWithin (*this);

    // The call-out boxes are not children of the editor, so they are walked separately; a null
    // pointer means that box is not open.
    for (auto* callout : {presetCallout.getComponent(), slotMenuCallout.getComponent()})
        if (callout != nullptr)
            cancelWithin (*callout);
}

// This order matches the characterFlash overlays and the attachments set up for them.
std::array<AnimatedQuarnTextButton*, 6> QuarnAudioProcessorEditor::characterButtons()
{
    return {&warmButton, &trafoButton, &tubeButton, &claraButton, &gritButton, &fxButton};
}

std::array<InteractiveSlider*, 6> QuarnAudioProcessorEditor::sliders()
{
    return {&inGainSlider, &clampCeilSlider, &outGainSlider, &releaseSlider, &inputHpfSlider, &inputLpfSlider};
}
