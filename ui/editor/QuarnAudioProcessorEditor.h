#pragma once

#include "plugin/QuarnAudioProcessor.h"
#include "ui/controls/AnimatedQuarnTextButton.h"
#include "ui/controls/BarButton.h"
#include "ui/controls/EphemeralOverlay.h"
#include "ui/controls/GritBackgroundLayer.h"
#include "ui/controls/InfoPanel.h"
#include "ui/controls/InfoPanelDismissLayer.h"
#include "ui/controls/InfoPanelToggleHitbox.h"
#include "ui/controls/InteractiveSlider.h"
#include "ui/controls/MeterSource.h"
#include "ui/controls/QuarnGRBar.h"
#include "ui/controls/QuarnLEDBar.h"
#include "ui/dialogs/EmbeddedDialogStack.h"
#include "ui/editor/PresetMenu.h"
#include "ui/look/EmbeddedImage.h"
#include "ui/look/HalvexHitboxLNF.h"
#include "ui/look/QuarnButtonLAF.h"
#include "ui/look/QuarnKnobLAF.h"
#include "ui/look/QuarnLookAndFeel.h"
#include "ui/look/QuarnSmallWhiteKnobLAF.h"
#include "ui/look/QuarnThumbLAF.h"
#include "ui/look/TransparentCalloutLaf_Global.h"

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <vector>

// The plug-in's 800 by 480 window: every control, panel and overlay at its fixed place, attached
// to its parameter and listening to the processor through its editor interface.
//
// The work is split by concern over a few files: construction and destruction
// (EditorConstruction.cpp), the layout table and stacking order (EditorLayout.cpp), captions and
// colours (EditorCaptions.cpp), clicks and the processor's notifications (EditorBehaviour.cpp),
// the panels (EditorPanels.cpp), the preset operations (EditorPresets.cpp, with the preset order
// itself in PresetMenu), the preset browser (EditorBrowser.cpp, its rows in PresetBrowserRows), the
// slot menu (EditorSlotMenu.cpp), the keyboard shortcuts (EditorShortcuts.cpp), the dialogs
// (EditorDialogs.cpp) and the save and delete flows (EditorPresetFlows.cpp). The members stay
// in one declaration because their order is the order of destruction: several looks are
// declared after the components that use them, so the destructor detaches every component from
// its look first. They are public for those files and for the tests, which check the window
// child by child.
class QuarnAudioProcessorEditor : public juce::AudioProcessorEditor,
                                  public juce::ComponentListener,
                                  public juce::Button::Listener,
                                  public juce::ChangeListener,
                                  public juce::AudioProcessorValueTreeState::Listener,
                                  public juce::AsyncUpdater
{
public:
    explicit QuarnAudioProcessorEditor (QuarnAudioProcessor& processor);
    ~QuarnAudioProcessorEditor() override;

    void paint (juce::Graphics&) override {}
    void resized() override;

    void componentVisibilityChanged (juce::Component& component) override;
    void componentBeingDeleted (juce::Component& component) override;
    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void handleAsyncUpdate() override;
    void parentHierarchyChanged() override;
    void visibilityChanged() override;

    //==============================================================================
    // Layout and stacking order.
    struct LayoutRow
    {
        juce::Component* child;
        juce::Component* parent;
        juce::Rectangle<int> bounds;
    };

    // Every child the layout places, with its parent and bounds, in the order they are set.
    std::vector<LayoutRow> layoutTable();
    void refreshZOrder();

    // Captions and colours.
    void setBarButtonColours (BarButton& button, juce::Colour fill, juce::Colour text, juce::Colour hoverFill);
    void updateModeButton (int mode);
    void updateSafeLimiterButton (int mode);
    void updateLinkModeButton();
    void updateClipShapeButton (BarButton& button, const juce::String& prefix, int value);
    void updateFilterTypeButton();
    void updateShortcutsButton();
    void applyGritTextColours (bool gritOn);
    // Fades the grit face in or out.
    void showGritFace (bool gritOn, bool animate);
    void updateSlotSelection();
    // Everything that shows the processor's state but has no attachment: after a slot switch, a
    // paste, a restore or a layout change.
    void refreshStateCaptions();

    // Panels and flashes.
    void toggleOptionsPanel (bool open);
    void toggleInfoPanel();
    void updateExtraPanelVisibility();
    void releasePresetButtonsHover();
    void flashClick (BarButton& button);
    void showBypassDimmer (bool on);

    // Preset operations.
    void refreshPresetList();
    static bool splitPresetPath (const juce::String& path, juce::String& folder, juce::String& name);
    PresetGroups groupPresetsByFolder();
    std::vector<juce::String> getPresetPathsInMenuOrder();
    void stepPreset (int direction);
    void applyPreset (const juce::String& path);
    // A preset the user picked (a browser row, a step): one that has gone since the listing was
    // made is named in a message and the slot stays as it was, with no fallback.
    void choosePreset (const juce::String& path);
    juce::String findFallbackPresetName();
    void updatePresetDisplay();
    bool presetExists (const juce::String& name) const;
    // The listed path a stored path names (spelt exactly so, else in another letter case), or empty.
    juce::String listedSpelling (const juce::String& path) const;

    // The preset browser (EditorBrowser.cpp).
    void togglePresetBrowser();
    void showPresetBrowser();
    // An open browser shows the active slot's rows and check mark, whichever slot that now is.
    void refreshOpenPresetBrowser();

    // Dialogs inside the window (EditorDialogs.cpp): a result of 1 for ok or Return, 0 otherwise.
    void showConfirmDialog (const juce::String& title, const juce::String& message, const juce::String& okText,
                            const juce::String& cancelText, std::function<void (int)> onResult);
    void showPresetNameDialog (const juce::String& title, const juce::String& message, const juce::String& initialText,
                               std::function<void (int, const juce::String&)> onResult);
    void showPresetLoadFailed (const juce::String& path);
    void showPresetVanished (const juce::String& path);
    // Tells what closes a preset's file to the user, if anything does; true when it did.
    bool showPresetUnreadable (const juce::String& path);
    // Something in a preset's place that is no file (a folder, a socket, a device, a link loop): it
    // is there, so it is told as damaged, never as gone, and never deleted.
    bool isNoPresetFileInPlace (const juce::String& path) const;
    static bool isNoPresetFile (const juce::File& file);
    void showPresetDamaged (const juce::String& path, const juce::String& title, const juce::String& notDone);
    // Folders the last listing could not read, could not list whole, or left names out of, each
    // told once until the listing reads them whole again; true when a message now shows.
    bool reportUnreadablePresetFolders();
    bool reportCutPresetFolders();
    bool reportInvalidNamePresetFolders();
    bool reportPresetFolders (const juce::StringArray& folders, juce::StringArray& told, const juce::String& title,
                              const juce::String& problem);

    // Saving and deleting user presets (EditorPresetFlows.cpp).
    struct PresetToDelete
    {
        int slot = 0;
        juce::String path;
        juce::File file;
    };
    void showSavePresetDialog();
    void checkPresetNameAndSave (int result, const juce::String& text);
    void saveUserPresetAndReport (const juce::String& name);
    // The name of a listed user preset spelt like name but for letter case, or empty.
    juce::String userPresetSpeltOtherwise (const juce::String& name);
    void deleteCurrentPreset();
    void onDeletePresetConfirmed (int result, const PresetToDelete& target);
    void presetVanishedBeforeDelete (const juce::String& path);

    // The A/B slot menu and the clipboard every instance in the process shares
    // (EditorSlotMenu.cpp). A slot other than 0 or 1 means the inactive one.
    void showSlotMenu (int slot, juce::Component* anchor);
    void closeSlotMenu();
    bool copySlotToClipboard (int slot);
    bool pasteClipboardIntoSlot (int slot);
    void flashSlotButton (int slot);
    void flashSlotCopyFailed (int slot);

    // Single-key shortcuts (EditorShortcuts.cpp).
    enum ShortcutCommand
    {
        cmdToggleOptionsPanel = 0xCA71,
        cmdSwitchSlot = 0xCA71 + 1,
        cmdToggleBypass = 0xCA71 + 2,
        cmdCopySlotToOther = 0xCA71 + 3,
        cmdTogglePresetBrowser = 0xCA71 + 9,
        cmdNextPreset = 0xCA71 + 10,
        cmdPreviousPreset = 0xCA71 + 11,
        cmdToggleGrit = 0xCA71 + 12
    };
    bool keyPressed (const juce::KeyPress& key) override;
    void handleCommandMessage (int commandId) override;
    static bool isTextEditorFocused();

    // The six character buttons and their flashes, in the order warm, trafo, tube, clara, grit, fx.
    std::array<AnimatedQuarnTextButton*, 6> characterButtons();
    std::array<InteractiveSlider*, 6> sliders();

    //==============================================================================
    // Members in the order they must be destroyed in reverse.
    TamDialog::EmbeddedDialogStack dialogs{*this,
                                           [this]
                                           {
                                               if (auto* box = presetCallout.getComponent())
                                                   box->postCommandMessage (0x4F83A04B);
                                           },
                                           [this] { refreshZOrder(); }};

    PresetStore* presetStore = nullptr;
    std::vector<PresetListEntry> presetList;
    bool presetListLoaded = false;
    // A preset that failed to load leaves the slot as it was, but the next step goes on from it,
    // so a damaged preset cannot stop stepping. Only while the slot still holds what it held then.
    struct FailedStep
    {
        int slot = -1;
        juce::String slotPath, failedPath;
    } failedStep;
    juce::StringArray unreadablePresetFolders, toldUnreadablePresetFolders;
    juce::StringArray cutPresetFolders, toldCutPresetFolders;
    juce::StringArray invalidNamePresetFolders, toldInvalidNamePresetFolders;
    std::map<juce::String, bool> folderExpanded;
    juce::uint32 browserReopenBlockedUntilMs = 0;
    juce::Component::SafePointer<juce::CallOutBox> presetCallout;
    juce::Component::SafePointer<juce::CallOutBox> slotMenuCallout;
    std::unique_ptr<TransparentCalloutLaf_Global> calloutLookAndFeel;

    // Read by parameterChanged on any thread while the destructor sets it.
    std::atomic<bool> isClosing{false};
    void syncPointerWithSystem();
    // Only compared: the window whose pointer the editor last brought up to date.
    juce::ComponentPeer* pointerSyncedPeer = nullptr;
    QuarnAudioProcessor& audioProcessor;

    EmbeddedImageFuture backgroundImage;
    EmbeddedImageFuture gritBackgroundImage;
    juce::Image knobImage;
    juce::Image whiteThumbImage;
    juce::Image pinkThumbImage;
    std::unique_ptr<GritBackgroundLayer> gritBackground;

    // Handed over from parameterChanged (any thread) to handleAsyncUpdate; each value is stored
    // before its pending flag.
    std::atomic<bool> bypassUpdatePending{false}, pendingBypassOn{false};
    std::atomic<bool> gritUpdatePending{false}, pendingGritOn{false};
    std::atomic<bool> linkModeUpdatePending{false};
    std::atomic<bool> modeUpdatePending{false}, safeLimiterUpdatePending{false};
    int lastStateChangeCount = -1;

    BarButton prevPresetButton, nextPresetButton, presetDisplay, slotAButton, slotBButton, optionsButton, bypassButton;
    InfoPanel optionsPanel, extraPanel;
    BarButton modeButton, safeLimiterButton, linkModeButton, clipOneButton, clipTwoButton, filterTypeButton,
        manualButton, websiteButton, shortcutsButton;
    juce::Label versionLabel;
    juce::ComponentAnimator panelAnimator;
    std::unique_ptr<HalvexHitboxLNF> hitboxLookAndFeel;
    InfoPanelDismissLayer infoPanelDismissLayer;
    InfoPanel infoPanel;
    InfoPanelToggleHitbox infoPanelToggleHitbox;

    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;
    std::unique_ptr<SliderAttachment> inGainAttachment, outGainAttachment, clampCeilAttachment, releaseAttachment,
        inputHpfAttachment, inputLpfAttachment;
    std::unique_ptr<ButtonAttachment> warmAttachment, trafoAttachment, tubeAttachment, claraAttachment, gritAttachment,
        fxAttachment, bypassAttachment;

    QuarnButtonLAF buttonLookAndFeel;
    AnimatedQuarnTextButton warmButton{"warm"}, trafoButton{"trafo"}, tubeButton{"tube"}, claraButton{"clara"},
        gritButton{"grit"}, fxButton{"fx"};
    InteractiveSlider inGainSlider, outGainSlider, clampCeilSlider, releaseSlider, inputHpfSlider, inputLpfSlider;
    juce::Label inLabel, clampLabel, outLabel, hpfLabel, lpfLabel;
    std::unique_ptr<QuarnThumbLAF> whiteThumbLookAndFeel, pinkThumbLookAndFeel;
    std::unique_ptr<QuarnKnobLAF> knobLookAndFeel;
    std::unique_ptr<QuarnSmallWhiteKnobLAF> smallKnobLookAndFeel;
    bool extraPanelVisible = false;

    // What the meters read: the values the engine publishes.
    PublishedMeterValues meterValues;
    QuarnLEDBar levelMeter;
    QuarnGRBar gainReductionMeter;
    QuarnLookAndFeel mainLookAndFeel;
    EphemeralOverlay bypassDimmer, presetFlash, clickFlash;
    std::array<EphemeralOverlay, 6> characterFlash;
    bool bypassDimmerShown = false;

private:
    void setUpHeader();
    void setUpPanels();
    void setUpCharacterButtons();
    void setUpSliders();
    void showCurrentState();
    void addBarButton (BarButton& button, bool clickingToggles);
    void attachCharacterFlash (AnimatedQuarnTextButton& button, EphemeralOverlay& overlay);
    void changeParameterWithGesture (const char* id, float newValue);
    int rawParameterInt (const char* id) const;
    void bringOpenValueEntriesToFront();
    void bringToFrontKeepingTypedFocus (juce::Component& component);
    void cancelOwnDesktopAnimations();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuarnAudioProcessorEditor)
};
