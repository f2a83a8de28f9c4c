// Draws the editor's six images into a folder: quarn-artwork <font folder> <output folder>.
// The build runs it before packing the images into the plug-in, so this program is their source.
#include "ArtFonts.h"
#include "BackgroundArt.h"
#include "KnobArt.h"
#include "ThumbArt.h"

#include <iostream>

namespace
{
bool write (const juce::Image& image, const juce::File& file)
{
    // JUCE's FileOutputStream writes at the end of an existing file. Deleting the file first stops
    // an older, longer PNG from leaving its bytes after the new one.
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;

    if (!out.openedOk() || !png.writeImageToStream (image, out))
    {
        std::cerr << "quarn-artwork: cannot write " << file.getFullPathName() << "\n";
        return false;
    }

    return true;
}
} // namespace

int main (int argc, char** argv)
{
    // Exit code 2 means a usage error. Exit code 1 means missing fonts or a failed write.
    if (argc != 3)
    {
        std::cerr << "usage: quarn-artwork <font folder> <output folder>\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    const ArtFonts fonts{juce::File (juce::String (argv[1]))};
    const juce::File out{juce::String (argv[2])};

    if (!fonts.isComplete())
    {
        std::cerr << "quarn-artwork: fonts missing in " << argv[1] << "\n";
        return 1;
    }

    // A failure here is not checked. It surfaces as a "cannot write" message from the first write.
    out.createDirectory();

    using BackgroundArt::Face;
    using ThumbArt::Finish;

    // The && chain stops at the first failed write, so the later images are not drawn. The thumb
    // sizes are in image pixels: ThumbArt draws at 2x, so 80 by 80 is a 40 by 40 cap in the
    // editor.
    const bool ok = write (BackgroundArt::draw (Face::plain, fonts), out.getChildFile ("QUARN_BG.png")) &&
                    write (BackgroundArt::draw (Face::grit, fonts), out.getChildFile ("QUARN_BG_GRIT.png")) &&
                    write (KnobArt::draw (192), out.getChildFile ("QUARN_KNOB_WHITE.png")) &&
                    write (KnobArt::draw (128), out.getChildFile ("PHAT_KNOB_WHITE.png")) &&
                    write (ThumbArt::draw (80, 80, Finish::white), out.getChildFile ("QUARN_SLIDER_WHITE.png")) &&
                    write (ThumbArt::draw (144, 80, Finish::pink), out.getChildFile ("QUARN_SLIDER_PINK.png"));

    return ok ? 0 : 1;
}
