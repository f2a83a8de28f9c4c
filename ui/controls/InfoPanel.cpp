/*
 * Paints the standard panel style over the whole component with a corner radius of 12.
 */
#include "ui/controls/InfoPanel.h"

#include "ui/look/PanelPainter.h"

void InfoPanel::paint (juce::Graphics& g)
{
    auto style = makeStandardPanelStyle();
    style.cornerRadius = 12.0f;
    drawPanel (g, getLocalBounds().toFloat(), style);
}
