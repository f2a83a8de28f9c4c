#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A transparent layer over the whole editor while the information panel is open: a click on the
// panel goes through to it, a click anywhere else closes it. The layer starts at the editor's
// origin, so its coordinates are the editor's.
class InfoPanelDismissLayer : public juce::Component
{
public:
    InfoPanelDismissLayer();
    ~InfoPanelDismissLayer() override;

    juce::Component* panel = nullptr;
    std::function<void()> onDismiss;

    bool hitTest (int x, int y) override;
    void mouseDown (const juce::MouseEvent& e) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InfoPanelDismissLayer)
};
