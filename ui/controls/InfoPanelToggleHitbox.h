#pragma once

#include "ui/controls/HoverFadeClient.h"
#include "ui/look/HoverAmount.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The invisible button over the header's wordmark that opens and closes the information panel.
// HalvexHitboxLNF darkens it by its hover amount, which fades like a BarButton's.
class InfoPanelToggleHitbox : public juce::TextButton, public HoverFadeClient, public HoverAmount
{
public:
    InfoPanelToggleHitbox() = default;
    ~InfoPanelToggleHitbox() override;

    float getHoverAmount() const override { return currentHoverAmount(); }

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

protected:
    void hoverFadeStepped() override { repaint(); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InfoPanelToggleHitbox)
};
