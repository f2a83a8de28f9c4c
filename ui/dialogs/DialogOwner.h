#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace TamDialog
{
// Whoever keeps the open dialogs of a window (the editor's EmbeddedDialogStack). Dialogs reach it
// through a weak reference, so a result that arrives after it has gone is dropped.
class DialogOwner
{
public:
    virtual ~DialogOwner() = default;

    // Takes the host, lays it over the window on top of the other dialogs and focuses it;
    // returns it, or null for a null host.
    virtual juce::Component* showEmbeddedDialog (std::unique_ptr<juce::Component> host) = 0;

    // Removes and destroys that host, without a result; a host it does not hold is ignored.
    virtual void dismissEmbeddedDialog (juce::Component* host) = 0;

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (DialogOwner)
};
} // namespace TamDialog
