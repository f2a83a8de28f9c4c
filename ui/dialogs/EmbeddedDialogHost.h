#pragma once

#include "ui/dialogs/FreshKeyGate.h"
#include "ui/dialogs/TamModalContent.h"

#include <functional>
#include <memory>

namespace TamDialog
{
// The layer a dialog lies on, over the whole editor: it darkens everything beneath, swallows the
// clicks that miss the panel, centres the panel and turns Escape and Return into a result.
class EmbeddedDialogHost : public juce::Component
{
public:
    EmbeddedDialogHost (std::unique_ptr<TamModalContent> content, std::function<void (int)> onResult);
    ~EmbeddedDialogHost() override;

    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    bool keyStateChanged (bool isKeyDown) override;
    void resized() override;

    void setOnResult (std::function<void (int)> callback) { onResult = std::move (callback); }

    TamModalContent* getContent() const noexcept { return content.get(); }

    // Whether a Return pressed now may confirm: not the one that opened the dialog, held or
    // pressed twice. Its text field asks too.
    bool acceptsReturn() const { return freshReturn.accepts(); }

private:
    // Runs a copy: the result may dismiss this host, and with it the callback being run.
    void deliver (int result) const;

    std::unique_ptr<TamModalContent> content;
    std::function<void (int)> onResult;
    FreshKeyGate freshReturn{juce::KeyPress::returnKey};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EmbeddedDialogHost)
};
} // namespace TamDialog
