#include "ContactSheet.h"

#include <gtest/gtest.h>

namespace
{
juce::File write (const juce::Image& image, const juce::String& name)
{
    const juce::File folder (QUARN_SCREENSHOT_DIR);
    folder.createDirectory();
    const auto file = folder.getChildFile (name);
    file.deleteFile();

    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    EXPECT_TRUE (out.openedOk() && png.writeImageToStream (image, out)) << file.getFullPathName();
    return file;
}

void expectWritten (const juce::File& file, int w, int h)
{
    const auto back = juce::ImageFileFormat::loadFrom (file);
    ASSERT_TRUE (back.isValid()) << file.getFullPathName();
    EXPECT_EQ (back.getWidth(), w);
    EXPECT_EQ (back.getHeight(), h);
}
} // namespace

TEST (ContactSheet, writesEveryImagePanelKnobThumbAndButtonStateToTheBuildFolder)
{
    const auto sheet = ContactSheet::sheet();
    expectWritten (write (sheet, "ui-contact-sheet.png"), sheet.getWidth(), sheet.getHeight());
}

TEST (ContactSheet, writesTheWindowMockedUpInEachLookAt1xAnd2x)
{
    using State = ContactSheet::WindowState;
    const std::pair<State, const char*> states[]{
        {State::standard, "standard"}, {State::gritOn, "grit"}, {State::bypassed, "bypassed"}};

    for (const auto& [state, name] : states)
        for (const auto scale : {1, 2})
            expectWritten (write (ContactSheet::mockWindow (state, (float)scale),
                                  juce::String ("ui-window-") + name + "@" + juce::String (scale) + "x.png"),
                           800 * scale, 480 * scale);
}
