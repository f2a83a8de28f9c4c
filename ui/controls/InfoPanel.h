#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The floating dark-glass panel behind the option, extra and information controls.
class InfoPanel : public juce::Component
{
public:
    InfoPanel() = default;

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InfoPanel)
};
