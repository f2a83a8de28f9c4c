// The processor's editor is made here, on the editor's side: the processor's own folder knows
// nothing of the window.
#include "ui/editor/QuarnAudioProcessorEditor.h"

juce::AudioProcessorEditor* QuarnAudioProcessor::createEditor()
{
    return new QuarnAudioProcessorEditor (*this);
}
