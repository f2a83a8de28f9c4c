#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The look shared by the editor's call-out boxes.
class TamGlobalLNF : public juce::LookAndFeel_V4
{
};

// Call-out boxes without an arrow, background or border: their content (the preset browser, the
// A/B menu) paints its own panel and fills the whole box.
class TransparentCalloutLaf_Global : public TamGlobalLNF
{
public:
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;
    juce::Font getPopupMenuFont() override;

    void drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path&, juce::Image&) override {}
    int getCallOutBoxBorderSize (const juce::CallOutBox&) override { return 0; }
};
