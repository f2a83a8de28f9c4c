// The editor's window as it appears: JUCE knows the pointer only where it last saw it over one of
// its windows, and the fake moves that showing components send use that place. A window reopened
// after the pointer left its last one would draw the button that was under it hovered.
#include "ui/editor/QuarnAudioProcessorEditor.h"

void QuarnAudioProcessorEditor::parentHierarchyChanged()
{
    juce::AudioProcessorEditor::parentHierarchyChanged();

    if (getPeer() != pointerSyncedPeer)
        syncPointerWithSystem();
}

void QuarnAudioProcessorEditor::visibilityChanged()
{
    juce::AudioProcessorEditor::visibilityChanged();

    if (isShowing())
        syncPointerWithSystem();
}

// A move to where the pointer really is, so the window's components see it enter or not.
void QuarnAudioProcessorEditor::syncPointerWithSystem()
{
    auto* peer = getPeer();
    pointerSyncedPeer = peer;
    auto mouse = juce::Desktop::getInstance().getMainMouseSource();
    if (peer == nullptr || mouse.isDragging())
        return;

    peer->handleMouseEvent (mouse.getType(), peer->globalToLocal (mouse.getScreenPosition()),
                            juce::ModifierKeys::currentModifiers.withoutMouseButtons(),
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                            juce::Time::currentTimeMillis());
}
