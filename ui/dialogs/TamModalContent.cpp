/*
 * Paints a dialog's panel with the standard panel style and rounded corners, and gives the look
 * the panel carries its window background colour.
 */
#include "ui/dialogs/TamModalContent.h"

#include "ui/look/PanelPainter.h"

namespace TamDialog
{
TamModalContent::TamModalContent()
{
    dialogLookAndFeel.setColour (juce::ResizableWindow::backgroundColourId, juce::Colour (0xff4c4c4c));
    setOpaque (false);
}

TamModalContent::~TamModalContent() = default;

void TamModalContent::paint (juce::Graphics& g)
{
    auto style = makeStandardPanelStyle();
    // The 12-pixel corners match those of the dialog's text field.
    style.cornerRadius = 12.0f;
    drawPanel (g, getLocalBounds().toFloat(), style);
}
} // namespace TamDialog
