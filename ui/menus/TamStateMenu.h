#pragma once

#include "ui/controls/BarButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace TamDialog
{
// The menu a right click on the A or B button opens, inside a call-out box: copy the slot to the
// other one, copy its state to the clipboard, paste the clipboard into it, reset it. Four rows
// and nothing painted around them. A click runs its row's action and then closes the call-out
// box, whether the action worked or not.
class TamStateMenu : public juce::Component
{
public:
    using Action = std::function<void()>;

    static constexpr int menuWidth = 160;
    static constexpr int menuHeight = 128;
    static constexpr int rowHeight = 32;

    // The command a juce::CallOutBox closes itself on.
    static constexpr int calloutDismissCommand = 0x4F83A04B;

    // The title is the copy row's caption ("Copy A to B"); the paste row works only with
    // canPaste. The menu comes at its full size.
    TamStateMenu (const juce::String& title, bool canPaste, Action copyToOtherSlot, Action copyState, Action pasteState,
                  Action resetToDefault);
    ~TamStateMenu() override;

    void resized() override;

private:
    void setUpRow (BarButton& row, Action action);

    BarButton copyRow;
    BarButton copyStateRow;
    BarButton pasteRow;
    BarButton resetRow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TamStateMenu)
};
} // namespace TamDialog
