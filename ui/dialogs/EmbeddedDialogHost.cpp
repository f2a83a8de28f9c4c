/*
 * Hosts one dialog panel over the whole window. It owns the content, paints a darkening fill
 * behind it, centres it on resize, and sends results through onResult: Escape gives 0, and an
 * accepted Return gives 1. The freshReturn gate hears every key-state change, so a Return that was
 * already down when the dialog opened cannot confirm it.
 */
#include "ui/dialogs/EmbeddedDialogHost.h"

namespace TamDialog
{
EmbeddedDialogHost::EmbeddedDialogHost (std::unique_ptr<TamModalContent> c, std::function<void (int)> callback)
    : content (std::move (c))
    , onResult (std::move (callback))
{
    setOpaque (false);
    // Clicks on the backdrop take no focus, so keys keep going to whatever in the dialog holds it.
    setMouseClickGrabsKeyboardFocus (false);

    if (content != nullptr)
        addAndMakeVisible (*content);

    setWantsKeyboardFocus (true);
}

EmbeddedDialogHost::~EmbeddedDialogHost()
{
    // The look worn here belongs to the content.
    setLookAndFeel (nullptr);
    content.reset();
}

void EmbeddedDialogHost::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0x80000000));
}

bool EmbeddedDialogHost::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() == juce::KeyPress::escapeKey)
    {
        deliver (0);
        return true;
    }

    if (key.getKeyCode() == juce::KeyPress::returnKey)
    {
        // On content whose plain Return does not confirm (a multi-line field), Return is left to
        // the field, while Ctrl+Return still confirms.
        if (content == nullptr || (!content->confirmsOnReturn() && !key.getModifiers().isCtrlDown()))
            return false;

        // Swallowed, not passed on: the key was meant for what opened the dialog, not the host.
        if (acceptsReturn())
            deliver (1);
        return true;
    }

    return false;
}

bool EmbeddedDialogHost::keyStateChanged (bool)
{
    // Every key change updates the gate, and returning false leaves the change to other listeners.
    freshReturn.keysChanged();
    return false;
}

void EmbeddedDialogHost::resized()
{
    if (content == nullptr)
        return;

    // Content with no size yet falls back to 480 by 180; e.g. a 1000 by 600 host places it at
    // (260, 210).
    const auto w = content->getWidth() > 0 ? content->getWidth() : 480;
    const auto h = content->getHeight() > 0 ? content->getHeight() : 180;
    content->setBounds ((getWidth() - w) / 2, (getHeight() - h) / 2, w, h);
}

void EmbeddedDialogHost::deliver (int result) const
{
    if (auto callback = onResult)
        callback (result);
}
} // namespace TamDialog
