#pragma once

#include "ui/browser/HoverListBox.h"
#include "ui/browser/PresetMenuEntry.h"

#include <functional>
#include <map>
#include <vector>

namespace TamDialog
{
// The preset browser's list inside its call-out box: folder headers that collapse and expand
// their presets, the presets with a check mark on the active one, a line and the two actions
// "Save Preset" and "Delete Current Preset". It paints its own panel and keeps its height to the
// rows it shows, at most 14.
//
// The call-out box, and this content with it, can outlive the editor until its posted dismiss
// runs: the content works on its own copy of the expanded flags and reports each change through
// onFolderToggled, whose owner checks that the editor still exists.
class PresetCalloutContent : public juce::Component, public juce::ListBoxModel
{
public:
    using FolderFlags = std::map<juce::String, bool>;

    static constexpr int rowHeight = 28;
    static constexpr int maxShownRows = 14;

    PresetCalloutContent (std::vector<PresetMenuEntry> rows, std::function<void (const juce::String&)> onChoose,
                          std::function<void()> onSave, std::function<void()> onDelete, bool canDeleteCurrent,
                          FolderFlags expandedFolders, std::function<void (const juce::String&, bool)> onFolderToggled);
    ~PresetCalloutContent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool rowIsSelected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent& e) override;

    // Replaces the rows while the browser is open, as when the active slot changes under it; the
    // folders keep their flags and the list its scroll position.
    void setRows (std::vector<PresetMenuEntry> rows, bool canDeleteCurrentPreset);

    bool isFolderExpanded (const PresetMenuEntry& header) const;
    void toggleFolder (const PresetMenuEntry& header);
    void scrollHeaderToTop (const juce::String& key);
    void rebuildVisibleRows();
    void updateSize();

    static void drawCheckMark (juce::Graphics& g, juce::Rectangle<float> r);
    static void drawFolderIcon (juce::Graphics& g, juce::Rectangle<float> r, float alpha);

    // The rows a walk over every row keeps: headers always, a header's presets while its flag (true
    // when absent) holds, the line and actions always. Loose presets follow the user header.
    static std::vector<PresetMenuEntry> rowsShown (const std::vector<PresetMenuEntry>& rows, const FolderFlags& flags);
    // The height for this many shown rows: a list of at most 14 rows and a 4 pixel margin around.
    static int heightForRows (int rowCount);

    const std::vector<PresetMenuEntry>& getVisibleRows() const noexcept { return visibleRows; }
    const FolderFlags& getExpandedFolders() const noexcept { return expandedFolders; }
    bool canDelete() const noexcept { return canDeleteCurrent; }
    HoverListBox& getList() noexcept { return list; }

    // Written by the editor once the call-out box exists: where it holds the box and how wide.
    juce::Point<int> anchorPosition;
    bool hasAnchorPosition = false;
    int preferredWidth = 0;

private:
    static juce::String keyOf (const PresetMenuEntry& header);
    void selectCurrentRow();
    void dismissCallout();

    std::vector<PresetMenuEntry> visibleRows;
    std::vector<PresetMenuEntry> allRows;
    FolderFlags expandedFolders;
    std::function<void (const juce::String&, bool)> onFolderToggled;
    std::function<void (const juce::String&)> onChoose;
    std::function<void()> onSave;
    std::function<void()> onDelete;
    bool canDeleteCurrent = false;
    bool scrollToCurrentPending = false;
    HoverListBox list;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetCalloutContent)
};
} // namespace TamDialog
