// The menu a right click on A or B opens, the clipboard it shares with every other instance in the
// process, and the flashes over the slot buttons that tell whether a slot operation happened.
#include "ui/editor/QuarnAudioProcessorEditor.h"

#include "state/StateClipboard.h"
#include "ui/look/UiPalette.h"
#include "ui/menus/TamStateMenu.h"

namespace
{
constexpr int fadeInMs = 150;

bool onMessageThread()
{
    auto* manager = juce::MessageManager::getInstanceWithoutCreating();
    return manager != nullptr && manager->isThisTheMessageThread();
}

void flashOverSlot (QuarnAudioProcessorEditor& editor, int slot, juce::Colour fill, int fadeOutMs, float peak,
                    int repeats)
{
    if (slot != 0 && slot != 1)
        slot = editor.audioProcessor.getSlots().isStateA() ? 1 : 0;

    auto& button = slot == 0 ? editor.slotAButton : editor.slotBButton;
    auto& flash = editor.clickFlash;

    flash.setFillColour (fill);
    flash.repaint();
    const auto& corners = button.getCorners();
    flash.setCornerRadius (corners.radius, corners.topLeft, corners.topRight, corners.bottomLeft, corners.bottomRight);
    flash.repaint();

    // A click inside the options panel leaves the flash there: the slot buttons sit on the editor.
    flash.setBounds (editor.getLocalArea (&button, button.getLocalBounds()));
    if (flash.getParentComponent() != &editor)
    {
        if (auto* previous = flash.getParentComponent())
            previous->removeChildComponent (&flash);
        editor.addAndMakeVisible (flash);
    }

    flash.toFront (false);
    flash.flash (60, fadeOutMs, peak, repeats);
}
} // namespace

void QuarnAudioProcessorEditor::showSlotMenu (int slot, juce::Component* anchor)
{
    if (isClosing)
        return;

    slot = juce::jlimit (0, 1, slot);
    const auto other = 1 - slot;

    if (auto* open = slotMenuCallout.getComponent(); open != nullptr && open->isShowing())
        closeSlotMenu();

    // The browser and this menu are never open together.
    if (auto* browser = presetCallout.getComponent())
    {
        browser->postCommandMessage (TamDialog::TamStateMenu::calloutDismissCommand);
        presetCallout = nullptr;
    }

    const auto canPaste = StateClipboard::getInstance().canPaste();

    // The menu may outlive the editor until its call-out box has handled the posted dismiss.
    const SafePointer<QuarnAudioProcessorEditor> safe (this);
    auto copyToOther = [safe, slot, other]
    {
        if (safe == nullptr || !safe->audioProcessor.getSlots().copySlot (slot, other))
            return;
        safe->updatePresetDisplay();
        safe->repaint();
        safe->flashSlotButton (other);
    };
    auto copyState = [safe, slot]
    {
        if (safe != nullptr && safe->copySlotToClipboard (slot))
            safe->flashSlotButton (slot);
    };
    auto pasteState = [safe, slot]
    {
        if (safe != nullptr && safe->pasteClipboardIntoSlot (slot))
            safe->flashSlotButton (slot);
    };
    auto reset = [safe, slot]
    {
        if (safe == nullptr || !safe->audioProcessor.getSlots().resetSlotToDefault (slot))
            return;
        safe->updatePresetDisplay();
        safe->repaint();
        safe->flashSlotButton (slot);
    };

    auto menu = std::make_unique<TamDialog::TamStateMenu> (slot == 0 ? "Copy A to B" : "Copy B to A", canPaste,
                                                           std::move (copyToOther), std::move (copyState),
                                                           std::move (pasteState), std::move (reset));
    menu->setSize (TamDialog::TamStateMenu::menuWidth, TamDialog::TamStateMenu::menuHeight);

    if (anchor == nullptr)
        anchor = slot == 0 ? &slotAButton : &slotBButton;
    const auto target = getLocalArea (anchor, anchor->getLocalBounds()).translated (0, -12);

    auto& box = juce::CallOutBox::launchAsynchronously (std::move (menu), target, this);
    if (calloutLookAndFeel != nullptr)
        box.setLookAndFeel (calloutLookAndFeel.get());
    box.setArrowSize (0.0f);
    box.addComponentListener (this);
    box.setAlpha (0.0f);
    box.toFront (true);
    juce::Desktop::getInstance().getAnimator().fadeIn (&box, fadeInMs);

    slotMenuCallout = &box;
    refreshZOrder();
}

void QuarnAudioProcessorEditor::closeSlotMenu()
{
    if (onMessageThread())
    {
        if (auto* box = slotMenuCallout.getComponent())
        {
            juce::Desktop::getInstance().getAnimator().cancelAnimation (box, true);
            box->removeComponentListener (this);
            box->setLookAndFeel (nullptr);
            box->postCommandMessage (TamDialog::TamStateMenu::calloutDismissCommand);
        }
    }

    slotMenuCallout = nullptr;
}

bool QuarnAudioProcessorEditor::copySlotToClipboard (int slot)
{
    return StateClipboard::getInstance().copyFromSlot (audioProcessor.getSlots(), slot);
}

bool QuarnAudioProcessorEditor::pasteClipboardIntoSlot (int slot)
{
    // One locked operation of the slots: a host restore cannot land between the settings and the
    // name, baseline and mark that go with them.
    if (!StateClipboard::getInstance().pasteIntoSlot (audioProcessor.getSlots(), slot))
        return false;

    updatePresetDisplay();
    repaint();
    return true;
}

void QuarnAudioProcessorEditor::flashSlotButton (int slot)
{
    flashOverSlot (*this, slot, UiPalette::alertRed, 260, 0.4f, 2);
}

// Nothing was copied: one slow grey pulse instead of the red double flash, so the user does not
// take the other slot for a copy.
void QuarnAudioProcessorEditor::flashSlotCopyFailed (int slot)
{
    flashOverSlot (*this, slot, UiPalette::textMuted, 520, 0.6f, 1);
}
