/*
 * Drives the preset list in the call-out box. allRows holds every entry, expandedFolders holds
 * each folder's open flag keyed by path or name, and visibleRows is the filtered view that the
 * ListBoxModel callbacks read. Every change, whether a folder toggle or setRows, goes through
 * rebuildVisibleRows. It refilters the rows, refreshes the list, resizes this component and its
 * box, restores the scroll position and reselects the current preset. Clicks on presets and
 * actions call the owner's callbacks, then post a dismiss command to the enclosing box.
 */
#include "ui/browser/PresetCalloutContent.h"

#include "ui/look/PanelPainter.h"
#include "ui/look/UiFonts.h"
#include "ui/look/UiPalette.h"

namespace TamDialog
{
namespace
{
    const juce::Colour rowText{0xffffffff};
    const juce::Colour hoverFill = UiPalette::rowHover.withAlpha ((juce::uint8)0xd9);
    // Posted to the enclosing CallOutBox by dismissCallout, so the box closes later from the
    // message loop rather than inside the click handler.
    constexpr int calloutDismissCommand = 0x4F83A04B;
} // namespace

PresetCalloutContent::PresetCalloutContent (std::vector<PresetMenuEntry> rows,
                                            std::function<void (const juce::String&)> choose,
                                            std::function<void()> save, std::function<void()> remove,
                                            bool canDeleteCurrentPreset, FolderFlags expanded,
                                            std::function<void (const juce::String&, bool)> folderToggled)
    : visibleRows (std::move (rows))
    , expandedFolders (std::move (expanded))
    , onFolderToggled (std::move (folderToggled))
    , onChoose (std::move (choose))
    , onSave (std::move (save))
    , onDelete (std::move (remove))
    , canDeleteCurrent (canDeleteCurrentPreset)
    , list ("PresetList", this)
{
    setOpaque (false);
    addAndMakeVisible (list);
    list.setMultipleSelectionEnabled (false);
    list.setRowHeight (rowHeight);

    list.setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    list.setColour (juce::ListBox::outlineColourId, juce::Colours::transparentBlack);
    auto& scrollBar = list.getVerticalScrollBar();
    scrollBar.setColour (juce::ScrollBar::thumbColourId, juce::Colour (0x80ffffff));
    scrollBar.setColour (juce::ScrollBar::trackColourId, UiPalette::toggleFill);

    // Folders missing from the passed flags are added as expanded; emplace leaves any flag the
    // caller already supplied untouched.
    allRows = visibleRows;
    for (const auto& row : allRows)
        if (row.kind == PresetMenuEntryKind::folderHeader)
            expandedFolders.emplace (keyOf (row), true);

    rebuildVisibleRows();

    // The current preset is selected and the scroll to it is deferred until the next resized call,
    // which places it once the list has its bounds.
    for (size_t i = 0; i < visibleRows.size(); ++i)
    {
        if (visibleRows[i].kind == PresetMenuEntryKind::preset && visibleRows[i].isCurrent)
        {
            list.selectRow ((int)i, true, true);
            scrollToCurrentPending = true;
            break;
        }
    }

    setWantsKeyboardFocus (true);
}

PresetCalloutContent::~PresetCalloutContent()
{
    // The list's destructor would otherwise ask this half-destroyed model for its rows.
    list.setModel (nullptr);
}

std::vector<PresetMenuEntry> PresetCalloutContent::rowsShown (const std::vector<PresetMenuEntry>& rows,
                                                              const FolderFlags& flags)
{
    // open carries over from the latest header to the presets after it, and rows before any header
    // are kept because it starts true. Separators and action rows are never dropped. Example:
    // header A flagged false, presets a1 a2, then header B absent from flags and preset b1 gives
    // A, B, b1.
    std::vector<PresetMenuEntry> shown;
    shown.reserve (rows.size());

    auto open = true;
    for (const auto& row : rows)
    {
        if (row.kind == PresetMenuEntryKind::folderHeader)
        {
            const auto found = flags.find (keyOf (row));
            open = found == flags.end() || found->second;
        }
        else if (row.kind == PresetMenuEntryKind::preset && !open)
        {
            continue;
        }
        shown.push_back (row);
    }
    return shown;
}

int PresetCalloutContent::heightForRows (int rowCount)
{
    // Example: 3 rows give 28 × 3 + 8 = 92 pixels; 20 rows are capped at 14, giving 400; a
    // negative count gives 8.
    return rowHeight * juce::jlimit (0, maxShownRows, rowCount) + 8;
}

juce::String PresetCalloutContent::keyOf (const PresetMenuEntry& header)
{
    // Headers with an empty path fall back to their name, so two such headers with the same name
    // share one flag.
    return header.path.isNotEmpty() ? header.path : header.name;
}

void PresetCalloutContent::paint (juce::Graphics& g)
{
    auto style = makeTintedPanelStyle (UiPalette::panelGrey);
    style.cornerRadius = 12.0f;
    drawPanel (g, getLocalBounds().toFloat(), style);
}

void PresetCalloutContent::resized()
{
    // The 4 pixel inset on every side matches the 8 pixels heightForRows adds.
    list.setBounds (4, 4, juce::jmax (0, getWidth() - 8), juce::jmax (0, getHeight() - 8));

    if (!scrollToCurrentPending)
        return;

    // The deferred scroll runs once and puts the current preset in the second visible row.
    // Example: row 10 scrolls to y 9 × 28 = 252, while row 0 stays at the top.
    scrollToCurrentPending = false;
    for (size_t i = 0; i < visibleRows.size(); ++i)
    {
        if (visibleRows[i].kind != PresetMenuEntryKind::preset || !visibleRows[i].isCurrent)
            continue;

        const auto row = (int)i;
        list.selectRow (row, true, true);
        if (auto* viewport = list.getViewport())
            viewport->setViewPosition (viewport->getViewPositionX(), juce::jmax (0, row - 1) * rowHeight);
        else
            list.scrollToEnsureRowIsOnscreen (row);
        break;
    }
}

int PresetCalloutContent::getNumRows()
{
    return (int)visibleRows.size();
}

void PresetCalloutContent::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    // The list may ask for rows outside visibleRows, such as padding below the last row; those
    // paint nothing.
    if (row < 0 || row >= (int)visibleRows.size())
        return;

    const auto& entry = visibleRows[(size_t)row];
    // w keeps 20 pixels clear at the right. The folder icon starts at w - 10, so header text stops
    // 26 pixels short of w.
    const auto w = juce::jmax (0, width - 20);
    const auto h = juce::jmax (0, height);

    const auto isAction = entry.kind == PresetMenuEntryKind::saveRow || entry.kind == PresetMenuEntryKind::deleteRow;
    // The dark fill marks the current preset at all times, and the save row or an enabled delete
    // row only while selected. Hover highlights only presets and action rows, never headers or the
    // separator.
    const auto dark = (entry.kind == PresetMenuEntryKind::preset && entry.isCurrent) ||
                      (rowIsSelected && entry.kind == PresetMenuEntryKind::saveRow) ||
                      (rowIsSelected && entry.kind == PresetMenuEntryKind::deleteRow && canDeleteCurrent);
    const auto hovered = (entry.kind == PresetMenuEntryKind::preset || isAction) && row == list.getHoveredRow();

    if (dark || hovered)
    {
        g.setColour (dark ? UiPalette::backgroundDark : hoverFill);
        g.fillRoundedRectangle (
            juce::Rectangle<int> (4, 2, juce::jmax (0, width - 8), juce::jmax (0, height - 4)).toFloat(), 12.0f);
    }

    const auto text = [&] (const juce::String& s, juce::Rectangle<int> area, juce::Colour colour)
    {
        g.setColour (colour);
        g.drawText (s, area, juce::Justification::centredLeft, true);
    };

    switch (entry.kind)
    {
    case PresetMenuEntryKind::folderHeader:
        g.setFont (UiFonts::bold (18.0f));
        text (entry.name, {10, 0, w - juce::jmin (26, w), h}, rowText);
        drawFolderIcon (g, juce::Rectangle<int> (w - 10, 6, 20, juce::jmax (0, height - 12)).toFloat(),
                        isFolderExpanded (entry) ? 0.9f : 0.45f);
        break;

    case PresetMenuEntryKind::preset:
        g.setFont (UiFonts::mediumWithFallback (17.0f));
        if (entry.isCurrent)
        {
            const auto mark = juce::jmin (16, w);
            drawCheckMark (g, juce::Rectangle<int> (12, 6, juce::jmax (0, mark - 4), juce::jmax (0, h - 12)).toFloat());
            text ("  " + entry.name, {mark + 10, 0, w - mark, h}, rowText);
        }
        else
        {
            // The leading spaces indent names that have no check mark before them.
            text ("       " + entry.name, {10, 0, w, h}, rowText);
        }
        break;

    case PresetMenuEntryKind::separator:
        g.setColour (juce::Colours::black);
        g.drawLine (8.0f, (float)(height / 2), (float)(width - 8), (float)(height / 2), 1.0f);
        break;

    case PresetMenuEntryKind::saveRow:
        g.setFont (UiFonts::mediumWithFallback (17.0f));
        text ("Save Preset", {10, 0, w, h}, rowText);
        break;

    case PresetMenuEntryKind::deleteRow:
        g.setFont (UiFonts::mediumWithFallback (17.0f));
        // A disabled delete row is drawn in the dark background colour, and clicking it only
        // closes the box.
        text ("Delete Current Preset", {10, 0, w, h}, canDeleteCurrent ? rowText : UiPalette::backgroundDark);
        break;

    default:
        break;
    }
}

void PresetCalloutContent::listBoxItemClicked (int row, const juce::MouseEvent&)
{
    if (row < 0 || row >= (int)visibleRows.size())
        return;

    // A callback may end the browser: work from a copy of the row.
    const auto entry = visibleRows[(size_t)row];

    switch (entry.kind)
    {
    case PresetMenuEntryKind::folderHeader:
        toggleFolder (entry);
        list.deselectAllRows();
        break;

    case PresetMenuEntryKind::separator:
        list.deselectAllRows();
        break;

    case PresetMenuEntryKind::preset:
        // onChoose receives the preset's path, taken from the copied entry so a rebuild inside the
        // callback cannot invalidate it.
        list.selectRow (row, true, true);
        if (onChoose)
            onChoose (entry.path);
        dismissCallout();
        break;

    case PresetMenuEntryKind::saveRow:
        if (onSave)
            onSave();
        dismissCallout();
        break;

    case PresetMenuEntryKind::deleteRow:
        if (canDeleteCurrent && onDelete)
            onDelete();
        dismissCallout();
        break;

    default:
        break;
    }
}

void PresetCalloutContent::dismissCallout()
{
    // With no enclosing CallOutBox nothing happens. The command message reaches the box
    // asynchronously, after this click returns.
    if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
        box->postCommandMessage (calloutDismissCommand);
}

bool PresetCalloutContent::isFolderExpanded (const PresetMenuEntry& header) const
{
    const auto found = expandedFolders.find (keyOf (header));
    // A folder absent from the map counts as expanded, the same rule rowsShown applies.
    return found == expandedFolders.end() || found->second;
}

void PresetCalloutContent::toggleFolder (const PresetMenuEntry& header)
{
    const auto key = keyOf (header);
    // The new flag is stored before the owner is told and the rows are rebuilt, so both see it.
    // The header then scrolls to the top so the presets it opened appear below it.
    const auto expanded = !isFolderExpanded (header);
    expandedFolders[key] = expanded;
    if (onFolderToggled)
        onFolderToggled (key, expanded);

    rebuildVisibleRows();
    scrollHeaderToTop (key);
}

void PresetCalloutContent::scrollHeaderToTop (const juce::String& key)
{
    if (key.isEmpty() || visibleRows.empty())
        return;

    for (size_t i = 0; i < visibleRows.size(); ++i)
    {
        const auto& row = visibleRows[i];
        if (row.kind != PresetMenuEntryKind::folderHeader || keyOf (row) != key)
            continue;

        // The header goes to the top of the view. Example: visible index 5 scrolls to y 5 × 28 =
        // 140.
        if (auto* viewport = list.getViewport())
            viewport->setViewPosition (viewport->getViewPositionX(), (int)i * rowHeight);
        else
            list.scrollToEnsureRowIsOnscreen ((int)i);
        return;
    }
}

void PresetCalloutContent::setRows (std::vector<PresetMenuEntry> rows, bool canDeleteCurrentPreset)
{
    const auto same = [] (const PresetMenuEntry& a, const PresetMenuEntry& b)
    { return a.kind == b.kind && a.path == b.path && a.name == b.name && a.isCurrent == b.isCurrent; };
    // When the delete permission and every row's kind, path, name and current flag are unchanged,
    // nothing is rebuilt, keeping the selection, size and scroll position. The four-iterator
    // std::equal also catches a change in row count.
    if (canDeleteCurrentPreset == canDeleteCurrent &&
        std::equal (rows.begin(), rows.end(), allRows.begin(), allRows.end(), same))
        return;

    allRows = std::move (rows);
    canDeleteCurrent = canDeleteCurrentPreset;
    // New folders start expanded; known folders keep their flag, including folders no longer
    // listed.
    for (const auto& row : allRows)
        if (row.kind == PresetMenuEntryKind::folderHeader)
            expandedFolders.emplace (keyOf (row), true);

    rebuildVisibleRows();
}

void PresetCalloutContent::rebuildVisibleRows()
{
    // The scroll position is read before updateContent and updateSize and put back afterwards, so
    // refiltering does not move the view.
    auto* viewport = list.getViewport();
    const auto position = viewport != nullptr ? viewport->getViewPosition() : juce::Point<int>();

    visibleRows = rowsShown (allRows, expandedFolders);

    list.updateContent();
    updateSize();
    if (viewport != nullptr)
        viewport->setViewPosition (position);

    // Selection is by index, which shifts when folders above the current preset collapse. When the
    // current preset is hidden or absent, nothing stays selected.
    selectCurrentRow();
    repaint();
}

void PresetCalloutContent::selectCurrentRow()
{
    for (size_t i = 0; i < visibleRows.size(); ++i)
    {
        if (visibleRows[i].kind == PresetMenuEntryKind::preset && visibleRows[i].isCurrent)
        {
            list.selectRow ((int)i, true, true);
            return;
        }
    }
    list.deselectAllRows();
}

void PresetCalloutContent::updateSize()
{
    const auto h = heightForRows ((int)visibleRows.size());
    // Until the editor sets preferredWidth, the current width is kept and only the height follows
    // the row count.
    const auto w = preferredWidth > 0 ? preferredWidth : getWidth();

    auto* box = findParentComponentOfClass<juce::CallOutBox>();
    // Outside a call-out box, only this component is resized.
    if (box == nullptr)
    {
        if (getWidth() != w || getHeight() != h)
            setSize (w, h);
        return;
    }

    // A fade still running would put back the size the box had when it started.
    auto& animator = juce::Desktop::getInstance().getAnimator();
    // Passing true jumps the box to the end state of its animation before the new size is applied.
    if (animator.isAnimating (box))
        animator.cancelAnimation (box, true);

    // The position is captured before any resizing: the editor's anchor when set, otherwise the
    // box's current top left. It is reapplied after both size changes.
    const auto position = hasAnchorPosition ? anchorPosition : box->getPosition();
    if (getWidth() != w || getHeight() != h)
        setSize (w, h);
    if (box->getWidth() != w || box->getHeight() != h)
        box->setSize (w, h);
    box->setTopLeftPosition (position);

    // The box lays itself out again after its content changed size, away from the anchor.
    juce::MessageManager::callAsync (
        [safeBox = juce::Component::SafePointer<juce::CallOutBox> (box), position]
        {
            // The SafePointer becomes null if the box is deleted before this runs, so a closed
            // browser is skipped.
            if (safeBox != nullptr)
                safeBox->setTopLeftPosition (position);
        });
}

void PresetCalloutContent::drawCheckMark (juce::Graphics& g, juce::Rectangle<float> r)
{
    const auto w = r.getWidth();
    const auto h = r.getHeight();
    juce::Path mark;
    // The three points are fractions of r. Example: a 16 by 16 box gives (2.4, 8.8), (6.4, 12.8)
    // and (13.6, 3.2) from its top left.
    mark.startNewSubPath (r.getX() + 0.15f * w, r.getY() + 0.55f * h);
    mark.lineTo (r.getX() + 0.4f * w, r.getY() + 0.8f * h);
    mark.lineTo (r.getX() + 0.85f * w, r.getY() + 0.2f * h);

    g.setColour (juce::Colours::white);
    g.strokePath (mark, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void PresetCalloutContent::drawFolderIcon (juce::Graphics& g, juce::Rectangle<float> r, float alpha)
{
    // The icon is a square of side m centred in r, with corners rounded by c, 18 % of m but at
    // most 3. Example: r 20 by 16 gives m 16, c 2.88 and a left offset of 2.
    const auto m = juce::jmin (r.getWidth(), r.getHeight());
    const auto c = juce::jmin (0.18f * m, 3.0f);
    const auto left = r.getX() + (r.getWidth() - m) / 2.0f;
    const auto top = r.getY() + (r.getHeight() - m) / 2.0f;
    const auto body = top + 0.33f * m;
    const auto tab = top + 0.18f * m;

    juce::Path folder;
    folder.startNewSubPath (left + c, body);
    folder.lineTo (left + 0.1f * m, body);
    folder.lineTo (left + 0.2f * m, tab);
    folder.lineTo (left + 0.65f * m, tab);
    folder.lineTo (left + 0.75f * m, body);
    folder.lineTo (left + m - c, body);
    folder.quadraticTo (left + m, body, left + m, body + c);
    folder.lineTo (left + m, top + m - c);
    folder.quadraticTo (left + m, top + m, left + m - c, top + m);
    folder.lineTo (left + c, top + m);
    folder.quadraticTo (left, top + m, left, top + m - c);
    folder.lineTo (left, body + c);
    folder.quadraticTo (left, body, left + c, body);

    // The caller passes 0.9 for an expanded folder and 0.45 for a collapsed one, so only the
    // outline's opacity tells them apart.
    g.setColour (juce::Colours::white.withAlpha (alpha));
    g.strokePath (folder, juce::PathStrokeType (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace TamDialog
