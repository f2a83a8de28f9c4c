/*
 * Renders the contact sheet and a mocked-up window in three states at scales 1 and 2. Each picture
 * is written as a PNG into the screenshot folder, read back to check it decodes at the expected
 * size, and then compared by pixel fingerprint with a fixed table of approved values. The file is
 * written before the fingerprint check, so a picture that fails is still on disk to inspect.
 */
#include "ContactSheet.h"
#include "ImageProbe.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
// Deletes any earlier file of that name first, so a failed write cannot leave a stale picture that
// the read-back would still load. The file is returned even when the write fails; the failure is
// reported as a non-fatal expectation.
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

// Fingerprints of the approved pictures (ImageProbe::pixelHash). A change to the look changes one:
// look at the new picture, then take its fingerprint from the failure.
const std::map<juce::String, juce::String> approved{
    {"ui-contact-sheet.png", "1537fa52bf44d050"},      {"ui-window-standard@1x.png", "49843a94d193b054"},
    {"ui-window-standard@2x.png", "3ad346dbf830d44a"}, {"ui-window-grit@1x.png", "926a2ce9ca6df9e1"},
    {"ui-window-grit@2x.png", "b20a4e2ef4744642"},     {"ui-window-bypassed@1x.png", "4fb0e69ff2dc51ca"},
    {"ui-window-bypassed@2x.png", "5bc540f6849089b3"},
};

// approved.at throws std::out_of_range for a name missing from the table, so every new picture
// needs an entry before its test can pass.
void expectApproved (const juce::Image& image, const juce::String& name)
{
    EXPECT_EQ (ImageProbe::pixelHash (image), approved.at (name))
        << name << " differs from the approved picture; see it in screenshots/";
}

// ASSERT_TRUE returns only from this helper, so a picture that does not load skips the size checks
// while the calling test goes on.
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
    expectApproved (sheet, "ui-contact-sheet.png");
}

TEST (ContactSheet, writesTheWindowMockedUpInEachLookAt1xAnd2x)
{
    using State = ContactSheet::WindowState;
    const std::pair<State, const char*> states[]{
        {State::standard, "standard"}, {State::gritOn, "grit"}, {State::bypassed, "bypassed"}};

    for (const auto& [state, name] : states)
        for (const auto scale : {1, 2})
        {
            const auto window = ContactSheet::mockWindow (state, (float)scale);
            const auto file = juce::String ("ui-window-") + name + "@" + juce::String (scale) + "x.png";
            // The window is 800 x 480 at scale 1, and scale 2 doubles both sides to 1600 x 960.
            expectWritten (write (window, file), 800 * scale, 480 * scale);
            expectApproved (window, file);
        }
}
