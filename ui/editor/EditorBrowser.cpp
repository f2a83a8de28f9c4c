// The preset browser: opening it under the header, closing it again with the same click or key,
// and what its rows lead to.
#include "ui/editor/QuarnAudioProcessorEditor.h"

#include "ui/browser/PresetCalloutContent.h"
#include "ui/common/UiClock.h"
#include "ui/editor/PresetBrowserRows.h"

namespace
{
constexpr int browserWidth = 366;
// The click or key that closed the browser must not open it again at once.
constexpr juce::uint32 reopenBlockMs = 220;
} // namespace

void QuarnAudioProcessorEditor::togglePresetBrowser()
{
    if (isClosing)
        return;

    const auto now = UiClock::now();
    if (auto* callout = presetCallout.getComponent())
    {
        callout->dismiss();
        browserReopenBlockedUntilMs = now + reopenBlockMs;
        return;
    }

    // Blocked only while the deadline lies at most 220 ms ahead, so the counter's wrap-around
    // never blocks it for long.
    const auto remaining = browserReopenBlockedUntilMs - now;
    if (remaining == 0 || remaining > reopenBlockMs)
        showPresetBrowser();
}

void QuarnAudioProcessorEditor::refreshOpenPresetBrowser()
{
    auto* callout = presetCallout.getComponent();
    if (callout == nullptr || isClosing)
        return;

    for (auto* child : callout->getChildren())
    {
        if (auto* browser = dynamic_cast<TamDialog::PresetCalloutContent*> (child))
        {
            auto& slots = audioProcessor.getSlots();
            const auto currentPath = slots.getSlotPresetPath (slots.isStateA() ? 0 : 1);
            browser->setRows (PresetBrowserRows::make (groupPresetsByFolder(), currentPath),
                              PresetBrowserRows::canDelete (currentPath));
        }
    }
}

void QuarnAudioProcessorEditor::showPresetBrowser()
{
    if (isClosing)
        return;

    closeSlotMenu();
    // Fresh each time: another instance may have saved or deleted presets while it was closed.
    refreshPresetList();
    if (reportUnreadablePresetFolders() || reportCutPresetFolders() || reportInvalidNamePresetFolders())
        return;

    auto& slots = audioProcessor.getSlots();
    const auto currentPath = slots.getSlotPresetPath (slots.isStateA() ? 0 : 1);
    auto rows = PresetBrowserRows::make (groupPresetsByFolder(), currentPath);
    const auto shownRows = (int)TamDialog::PresetCalloutContent::rowsShown (rows, folderExpanded).size();

    // The call-out box may outlive this editor until its posted dismiss runs: every way back in
    // checks that the editor is still there.
    const SafePointer<QuarnAudioProcessorEditor> safe (this);
    const auto closeThen = [safe] (void (QuarnAudioProcessorEditor::*flow)())
    {
        return [safe, flow]
        {
            if (safe == nullptr)
                return;
            if (auto* callout = safe->presetCallout.getComponent())
                callout->dismiss();
            (safe.getComponent()->*flow)();
        };
    };
    auto content = std::make_unique<TamDialog::PresetCalloutContent> (
        std::move (rows),
        [safe] (const juce::String& path)
        {
            if (safe != nullptr)
                safe->choosePreset (path);
        },
        closeThen (&QuarnAudioProcessorEditor::showSavePresetDialog),
        closeThen (&QuarnAudioProcessorEditor::deleteCurrentPreset), PresetBrowserRows::canDelete (currentPath),
        folderExpanded,
        [safe] (const juce::String& key, bool expanded)
        {
            if (safe != nullptr)
                safe->folderExpanded[key] = expanded;
        });

    for (auto* button : {&prevPresetButton, &presetDisplay, &nextPresetButton})
        button->getProperties().set ("menuHoverLock", true);
    for (auto* button : {&prevPresetButton, &presetDisplay, &nextPresetButton})
        button->animateHoverTo (1.0f);

    const juce::Point<int> origin (prevPresetButton.getX(), presetDisplay.getBottom() + 6);
    const auto height = TamDialog::PresetCalloutContent::heightForRows (shownRows);
    content->setSize (browserWidth, height);

    auto* browser = content.get();
    auto& box =
        juce::CallOutBox::launchAsynchronously (std::move (content), {origin.x, origin.y, browserWidth, 1}, this);
    if (calloutLookAndFeel != nullptr)
        box.setLookAndFeel (calloutLookAndFeel.get());
    box.setArrowSize (0.0f);

    browser->preferredWidth = browserWidth;
    box.addComponentListener (this);

    const auto anchor =
        box.getParentComponent() != nullptr ? box.getParentComponent()->getLocalPoint (this, origin) : origin;
    box.setSize (browserWidth, height);
    box.setTopLeftPosition (anchor);
    browser->anchorPosition = anchor;
    browser->hasAnchorPosition = true;

    juce::MessageManager::callAsync (
        [safeBox = SafePointer<juce::CallOutBox> (&box), anchor]
        {
            if (safeBox != nullptr)
                safeBox->setTopLeftPosition (anchor);
        });

    box.setAlpha (0.0f);
    juce::Desktop::getInstance().getAnimator().fadeIn (&box, 150);

    presetCallout = &box;
    refreshZOrder();
}
