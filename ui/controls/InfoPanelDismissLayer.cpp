/*
 * Takes every click except those on the visible panel, which hitTest refuses so that they reach
 * the panel, and reports each click it takes through onDismiss.
 */
#include "ui/controls/InfoPanelDismissLayer.h"

InfoPanelDismissLayer::InfoPanelDismissLayer()
{
    setInterceptsMouseClicks (true, false);
}

InfoPanelDismissLayer::~InfoPanelDismissLayer() = default;

bool InfoPanelDismissLayer::hitTest (int x, int y)
{
    // With no panel set, or the panel hidden, the whole layer takes clicks.
    return !(panel != nullptr && panel->isVisible() && panel->getBounds().contains (x, y));
}

void InfoPanelDismissLayer::mouseDown (const juce::MouseEvent&)
{
    if (onDismiss)
        onDismiss();
}
