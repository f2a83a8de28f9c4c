#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace TamDialog
{
// A list box that knows which row is under the mouse, so its model can paint a hover highlight.
// It listens to its row components as well, so the hover follows the mouse anywhere over it.
class HoverListBox : public juce::ListBox
{
public:
    HoverListBox (const juce::String& name, juce::ListBoxModel* listModel);
    ~HoverListBox() override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void resized() override;

    void updateHoveredRow (const juce::MouseEvent& e);
    int getHoveredRow() const noexcept { return hoveredRow; }

private:
    void listenToRows();
    void repaintRowIfAny (int row);

    bool listeningToRows = false;
    int hoveredRow = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HoverListBox)
};
} // namespace TamDialog
