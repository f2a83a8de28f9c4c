/*
 * Keeps a stack of dialog hosts over one window, with the last one shown on top, and builds the
 * confirm and preset-name dialogs through launchEmbeddedDialog. Showing and dismissing update the
 * owning vector, the open count and the top pointer together, then call changed, which runs
 * afterChange or raises the top dialog itself. Buttons and the name field's submit all end in one
 * shared finish callback, and its dismiss comes back through dismissEmbeddedDialog. closeAll
 * destroys every host after clearing its result callback, so no result is delivered.
 */
#include "ui/dialogs/EmbeddedDialogStack.h"

#include "ui/dialogs/ConfirmContent.h"
#include "ui/dialogs/LaunchEmbeddedDialog.h"
#include "ui/dialogs/PresetNameContent.h"

#include <algorithm>

namespace TamDialog
{
namespace
{
    // Button clicks run a copy of the finish callback: the click dismisses the dialog, and so
    // destroys the button and the callback it holds.
    std::function<void()> finishWith (const std::function<void (int)>& finish, int result)
    {
        return [finish, result]
        {
            // The copy lives in this frame, so it survives even when the click destroys the button
            // and the lambda holding finish.
            auto keep = finish;
            keep (result);
        };
    }

    // What both dialogs wire alike: ok and cancel, and the host wearing the content's look.
    template <typename Content>
    void wireButtonsAndLook (Content& content, juce::Component& host, const std::function<void (int)>& finish)
    {
        content.confirmButton.onClick = finishWith (finish, 1);
        content.cancelButton.onClick = finishWith (finish, 0);

        // When the host wears the look, the content and all its children inherit it;
        // dismissEmbeddedDialog and the host's destructor detach it again.
        if (&host.getLookAndFeel() != &content.dialogLookAndFeel)
            host.setLookAndFeel (&content.dialogLookAndFeel);
    }
} // namespace

EmbeddedDialogStack::EmbeddedDialogStack (juce::Component& w, std::function<void()> before, std::function<void()> after)
    : window (w)
    , beforeShow (std::move (before))
    , afterChange (std::move (after))
{
}

EmbeddedDialogStack::~EmbeddedDialogStack()
{
    // Every dialog is torn down while the window reference is still good, and none of them
    // delivers a result.
    closeAll();
}

juce::Component* EmbeddedDialogStack::showEmbeddedDialog (std::unique_ptr<juce::Component> host)
{
    // A null host is refused before beforeShow runs.
    if (host == nullptr)
        return nullptr;

    if (beforeShow)
        beforeShow();

    // changed() runs outside code between here and the end, so shown is tested before each use
    // after it.
    const juce::Component::SafePointer<juce::Component> shown (host.get());
    embeddedDialogs.push_back (std::move (host));
    window.addAndMakeVisible (*shown);
    // Covering the whole window lets the backdrop take clicks that miss the panel, and the host's
    // resized then centres the content.
    shown->setBounds (window.getLocalBounds());

    topDialog = shown;
    ++openDialogCount;
    changed();

    // A window not on screen (yet) has no keyboard focus to give.
    if (shown != nullptr && shown->isShowing())
        shown->grabKeyboardFocus();

    return shown.getComponent();
}

void EmbeddedDialogStack::dismissEmbeddedDialog (juce::Component* host)
{
    // A null host, an unknown one or one already dismissed is not found, so a second dismiss of
    // the same host does nothing.
    const auto found = std::find_if (embeddedDialogs.begin(), embeddedDialogs.end(),
                                     [host] (const auto& open) { return host != nullptr && open.get() == host; });
    if (found == embeddedDialogs.end())
        return;

    // The look is detached and the result callback cleared before destruction, so tearing the host
    // down delivers nothing.
    host->setLookAndFeel (nullptr);
    if (auto* dialogHost = dynamic_cast<EmbeddedDialogHost*> (host))
        dialogHost->setOnResult ({});

    window.removeChildComponent (host);
    // Ownership is moved out and the slot erased before the host is destroyed, so the vector no
    // longer holds it while its destructor runs.
    auto leaving = std::move (*found);
    embeddedDialogs.erase (found);
    leaving.reset();

    // fetch_sub returns the old value, so the count is clamped at zero; e.g. 3 becomes 2, while 1
    // or 0 leaves 0 and never goes to -1.
    if (openDialogCount.fetch_sub (1) <= 1)
        openDialogCount = 0;

    // The last remaining host becomes the top, and the dialogs below it keep their order.
    topDialog = embeddedDialogs.empty() ? nullptr : embeddedDialogs.back().get();
    changed();
}

void EmbeddedDialogStack::showConfirmDialog (const juce::String& title, const juce::String& message,
                                             const juce::String& okText, const juce::String& cancelText,
                                             std::function<void (int)> onResult)
{
    // The host supplies Return and Escape, and the buttons get copies of finish, so whichever
    // comes first ends the dialog once.
    launchEmbeddedDialog<ConfirmContent> (
        this, [=] { return std::make_unique<ConfirmContent> (title, message, okText, cancelText); },
        [] (ConfirmContent* content, juce::Component* host, std::function<void (int)> finish)
        {
            if (content != nullptr && host != nullptr)
                wireButtonsAndLook (*content, *host, finish);
        },
        [onResult = std::move (onResult)] (ConfirmContent*, int result)
        {
            if (onResult)
                onResult (result);
        });
}

void EmbeddedDialogStack::showPresetNameDialog (const juce::String& title, const juce::String& message,
                                                const juce::String& initialText,
                                                std::function<void (int, const juce::String&)> onResult)
{
    launchEmbeddedDialog<PresetNameContent> (
        this, [=] { return std::make_unique<PresetNameContent> (title, message, initialText); },
        [this] (PresetNameContent* content, juce::Component* host, std::function<void (int)> finish)
        {
            if (content == nullptr || host == nullptr)
                return;

            wireButtonsAndLook (*content, *host, finish);

            auto& field = content->textField;
            fieldFocus.claim (field);
            field.setCaretPosition (0);
            // Selects all of the initial name, so the first key typed replaces it; e.g. an initial
            // text of four characters selects 0 to 4.
            field.setHighlightedRegion ({0, field.getText().length()});
            // The field's Return confirms only when the host's gate accepts it, so a Return held
            // or double-pressed from before the dialog opened does not confirm at once. A host of
            // any other type confirms unconditionally.
            content->onSubmit = [submit = finishWith (finish, 1), dialogHost = dynamic_cast<EmbeddedDialogHost*> (host)]
            {
                if (dialogHost == nullptr || dialogHost->acceptsReturn())
                    submit();
            };
        },
        [onResult = std::move (onResult)] (PresetNameContent* content, int result)
        {
            if (onResult)
                onResult (result, content->textField.getText());
        });
}

void EmbeddedDialogStack::bringTopDialogToFront()
{
    // topDialog is a SafePointer, so a host deleted elsewhere reads as null here.
    auto* top = topDialog.getComponent();
    if (top == nullptr)
        return;

    // The top dialog re-covers the window in case the window was resized after the dialog was
    // shown.
    top->setBounds (window.getLocalBounds());
    top->toFront (false);

    // Bypass and Grit automation restore the stacking order while the user may be typing a name.
    const auto* focused = juce::Component::getCurrentlyFocusedComponent();
    const auto focusElsewhereInWindow = window.hasKeyboardFocus (true) && !top->hasKeyboardFocus (true);
    // Focus is taken only when it sits elsewhere in this window and outside any text field, so a
    // name being typed elsewhere keeps its caret.
    if (focusElsewhereInWindow && dynamic_cast<const juce::TextEditor*> (focused) == nullptr)
        top->grabKeyboardFocus();
}

void EmbeddedDialogStack::closeAll()
{
    // The vector is emptied first, so a dismiss reached during teardown finds nothing and returns.
    auto closing = std::move (embeddedDialogs);
    embeddedDialogs.clear();
    topDialog = nullptr;
    openDialogCount = 0;

    for (auto& host : closing)
    {
        if (auto* dialogHost = dynamic_cast<EmbeddedDialogHost*> (host.get()))
            dialogHost->setOnResult ({});
        window.removeChildComponent (host.get());
        host.reset();
    }
}

void EmbeddedDialogStack::changed()
{
    // When afterChange is set, raising the top dialog is left to it.
    if (afterChange)
        afterChange();
    else
        bringTopDialogToFront();
}
} // namespace TamDialog
