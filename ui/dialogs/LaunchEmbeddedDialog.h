#pragma once

#include "ui/dialogs/DialogOwner.h"
#include "ui/dialogs/EmbeddedDialogHost.h"

#include <atomic>
#include <functional>
#include <memory>

namespace TamDialog
{
// Opens a dialog of any content type over the owner's window. wireContent connects the content's
// buttons and fields to `finish`; every way of ending the dialog (buttons, keys, fields) calls a
// copy of it, and they share one flag, so onResult runs at most once, and the dialog is then
// dismissed. Nothing is delivered once the owner or the content has gone.
template <typename ContentType>
void launchEmbeddedDialog (DialogOwner* owner, std::function<std::unique_ptr<ContentType>()> createContent,
                           std::function<void (ContentType*, juce::Component*, std::function<void (int)>)> wireContent,
                           std::function<void (ContentType*, int)> onResult)
{
    static_assert (std::is_base_of_v<TamModalContent, ContentType>, "dialog contents derive from TamModalContent");

    if (owner == nullptr || !createContent)
        return;

    auto made = createContent();
    if (made == nullptr)
        return;

    auto* content = made.get();
    auto host = std::make_unique<EmbeddedDialogHost> (std::move (made), nullptr);
    auto* hostComponent = host.get();

    std::function<void (int)> finish = [ownerRef = juce::WeakReference<DialogOwner> (owner),
                                        contentRef = juce::Component::SafePointer<ContentType> (content),
                                        hostRef = juce::Component::SafePointer<juce::Component> (hostComponent),
                                        resultDelivered = std::make_shared<std::atomic<bool>> (false),
                                        onResult = std::move (onResult)] (int result)
    {
        if (resultDelivered->exchange (true))
            return;

        if (ownerRef == nullptr)
            return;

        // The result may close the window and so destroy this callback: what is needed after it
        // is copied first.
        const auto ownerAfter = ownerRef;
        const auto hostAfter = hostRef;

        if (onResult && contentRef != nullptr)
            onResult (contentRef.getComponent(), result);

        if (auto* stillThere = ownerAfter.get())
            stillThere->dismissEmbeddedDialog (hostAfter.getComponent());
    };

    host->setOnResult (finish);
    const juce::Component::SafePointer<ContentType> stillShown (content);

    if (owner->showEmbeddedDialog (std::move (host)) != nullptr && stillShown != nullptr && wireContent)
        wireContent (content, hostComponent, finish);
}
} // namespace TamDialog
