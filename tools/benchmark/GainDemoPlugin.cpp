// JUCE's gain demo plug-in, built from the fetched JUCE as the yardstick of the hosted cost
// benchmark: the least a JUCE plug-in with an editor costs a host.
#include <JuceHeader.h>

#include "GainPluginDemo.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new GainProcessor();
}
