// The options, extra and information panels: shown and hidden with the editor's own 150 ms fades.
#include "ui/editor/QuarnAudioProcessorEditor.h"

namespace
{
constexpr int fadeMs = 150;

void fadeIn (juce::ComponentAnimator& animator, juce::Component& panel)
{
    panel.toFront (false);
    panel.setAlpha (0.0f);
    panel.setVisible (true);
    animator.fadeIn (&panel, fadeMs);
}

// The animator draws a fading image of the panel; the panel itself goes at once.
void fadeOut (juce::ComponentAnimator& animator, juce::Component& panel)
{
    if (panel.isShowing())
        animator.fadeOut (&panel, fadeMs);
    panel.setVisible (false);
}
} // namespace

void QuarnAudioProcessorEditor::toggleOptionsPanel (bool open)
{
    optionsButton.setButtonText (open ? "-" : "+");

    if (open)
        fadeIn (panelAnimator, optionsPanel);
    else
        fadeOut (panelAnimator, optionsPanel);

    refreshZOrder();
}

void QuarnAudioProcessorEditor::updateExtraPanelVisibility()
{
    extraPanel.setVisible (extraPanelVisible);
    refreshZOrder();
}

void QuarnAudioProcessorEditor::toggleInfoPanel()
{
    if (isClosing)
        return;

    if (!infoPanel.isVisible())
    {
        infoPanelDismissLayer.setBounds (getLocalBounds());
        infoPanelDismissLayer.setVisible (true);
        fadeIn (panelAnimator, infoPanel);
    }
    else
    {
        fadeOut (panelAnimator, infoPanel);
        infoPanelDismissLayer.setVisible (false);
    }

    refreshZOrder();
}
