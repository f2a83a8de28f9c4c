/*
 * Tracks the row under the mouse by listening both to the list box and to its row container.
 * mouseMove and mouseDrag map the pointer to a row index, mouseExit clears it, and each change
 * repaints the old and the new row.
 */
#include "ui/browser/HoverListBox.h"

namespace TamDialog
{
HoverListBox::HoverListBox (const juce::String& name, juce::ListBoxModel* listModel)
    : juce::ListBox (name, listModel)
{
    listenToRows();
}

HoverListBox::~HoverListBox()
{
    if (listeningToRows)
        if (auto* rows = getViewport()->getViewedComponent())
            rows->removeMouseListener (this);
}

void HoverListBox::listenToRows()
{
    if (listeningToRows)
        return;

    // The viewed component may not exist yet at construction, so resized retries until the
    // listener is attached; the flag prevents a second registration.
    if (auto* rows = getViewport()->getViewedComponent())
    {
        rows->addMouseListener (this, true);
        listeningToRows = true;
    }
}

void HoverListBox::resized()
{
    juce::ListBox::resized();
    listenToRows();
}

void HoverListBox::mouseMove (const juce::MouseEvent& e)
{
    updateHoveredRow (e);
}

void HoverListBox::mouseDrag (const juce::MouseEvent& e)
{
    updateHoveredRow (e);
}

void HoverListBox::mouseExit (const juce::MouseEvent&)
{
    const auto old = hoveredRow;
    hoveredRow = -1;
    repaintRowIfAny (old);
}

void HoverListBox::updateHoveredRow (const juce::MouseEvent& e)
{
    const auto local = e.getEventRelativeTo (this).getPosition();
    auto* view = getViewport();
    const auto rows = getListBoxModel() != nullptr ? getListBoxModel()->getNumRows() : 0;

    auto row = -1;
    if (local.x >= 0 && local.x < getWidth())
    {
        // Example: pointer at y 50, viewport at y 0 scrolled down 60, row height 28: offset 110
        // gives row 3. An index at or past the row count becomes -1.
        const auto offset = local.y + view->getViewPositionY() - view->getY();
        row = offset >= 0 ? offset / getRowHeight() : -1;
        if (row >= rows)
            row = -1;
    }

    if (row == hoveredRow)
        return;

    const auto old = hoveredRow;
    hoveredRow = row;
    repaintRowIfAny (old);
    repaintRowIfAny (row);
}

void HoverListBox::repaintRowIfAny (int row)
{
    if (row >= 0)
        repaintRow (row);
}
} // namespace TamDialog
