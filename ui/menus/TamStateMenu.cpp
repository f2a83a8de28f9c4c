#include "ui/menus/TamStateMenu.h"

#include "ui/look/UiFonts.h"

namespace TamDialog
{
TamStateMenu::TamStateMenu (const juce::String& title, bool canPaste, Action copyToOtherSlot, Action copyState,
                            Action pasteState, Action resetToDefault)
    : copyRow (title, UiFonts::medium (18.0f))
    , copyStateRow ("Copy state", UiFonts::medium (18.0f))
    , pasteRow ("Paste state", UiFonts::medium (18.0f))
    , resetRow ("Reset to default", UiFonts::medium (18.0f))
{
    setOpaque (false);

    setUpRow (copyRow, std::move (copyToOtherSlot));
    setUpRow (copyStateRow, std::move (copyState));
    setUpRow (pasteRow, std::move (pasteState));
    setUpRow (resetRow, std::move (resetToDefault));

    copyRow.setCornerRadius (12.0f, true, true, false, false);
    copyStateRow.setCornerRadius (12.0f, false, false, false, false);
    pasteRow.setCornerRadius (12.0f, false, false, false, false);
    resetRow.setCornerRadius (12.0f, false, false, true, true);

    pasteRow.setEnabled (canPaste);

    setSize (menuWidth, menuHeight);
}

TamStateMenu::~TamStateMenu() = default;

void TamStateMenu::setUpRow (BarButton& row, Action action)
{
    addAndMakeVisible (row);
    row.setForceLightText (true);
    row.setTextJustification (juce::Justification::centredLeft);
    row.setTextInset (16);
    row.setToggleStyle();

    // A focused button clicks on Return or Space, which the menu leaves to the editor and host:
    // the rows are for the mouse only, and the keys reach the call-out box (Escape closes it).
    row.setWantsKeyboardFocus (false);

    row.onClick = [menu = SafePointer<TamStateMenu> (this), action = std::move (action)]
    {
        // The action may delete the menu, and this callback with it: work from copies.
        const auto run = action;
        const auto self = menu;

        if (run)
            run();

        if (self != nullptr)
            if (auto* box = self->findParentComponentOfClass<juce::CallOutBox>())
                box->postCommandMessage (calloutDismissCommand);
    };
}

void TamStateMenu::resized()
{
    auto area = getLocalBounds();

    for (auto* row : {&copyRow, &copyStateRow, &pasteRow, &resetRow})
        row->setBounds (area.removeFromTop (juce::jmin (rowHeight, area.getHeight())));
}
} // namespace TamDialog
