#pragma once

#include "ui/common/FocusClaim.h"
#include "ui/dialogs/DialogOwner.h"

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace TamDialog
{
// The dialogs open over one window, last on top, and the two dialogs the preset operations use.
// The window owns one and destroys it, or calls closeAll, before its other children go.
//
// beforeShow runs before a dialog is shown (the editor closes its preset browser there);
// afterChange after every dialog shown or dismissed (the editor restores its stacking order there,
// which ends with bringTopDialogToFront). Without afterChange the stack raises its top dialog
// itself.
class EmbeddedDialogStack : public DialogOwner
{
public:
    EmbeddedDialogStack (juce::Component& window, std::function<void()> beforeShow = {},
                         std::function<void()> afterChange = {});
    ~EmbeddedDialogStack() override;

    juce::Component* showEmbeddedDialog (std::unique_ptr<juce::Component> host) override;
    void dismissEmbeddedDialog (juce::Component* host) override;

    // A message with one or two buttons; an empty cancelText leaves only the ok button. The
    // result is 1 for ok or Return, 0 for cancel or Escape.
    void showConfirmDialog (const juce::String& title, const juce::String& message, const juce::String& okText,
                            const juce::String& cancelText, std::function<void (int)> onResult);

    // A message over a one-line text field holding initialText, all of it selected, so typing
    // replaces it. The result comes with the field's text as typed.
    void showPresetNameDialog (const juce::String& title, const juce::String& message, const juce::String& initialText,
                               std::function<void (int, const juce::String&)> onResult);

    // Covers the window with the top dialog and puts it in front of everything. It takes the
    // keyboard focus only from elsewhere in the window: never from inside itself (its name field),
    // never from a text field, and never from another window.
    void bringTopDialogToFront();

    // Destroys every dialog without a result, as the window closes.
    void closeAll();

    int getOpenDialogCount() const noexcept { return openDialogCount.load(); }
    juce::Component* getTopDialog() const noexcept { return topDialog.getComponent(); }

private:
    void changed();

    juce::Component& window;
    std::function<void()> beforeShow, afterChange;
    std::vector<std::unique_ptr<juce::Component>> embeddedDialogs;
    std::atomic<int> openDialogCount{0};
    juce::Component::SafePointer<juce::Component> topDialog;
    FocusClaim fieldFocus;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EmbeddedDialogStack)
};
} // namespace TamDialog
