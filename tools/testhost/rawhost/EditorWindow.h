#pragma once

#include "HostObjects.h"

#include <X11/Xlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace RawHost
{
// A host window holding the plug-in's editor, filled with a colour no editor pixel is expected to
// have, so that what the editor has not drawn shows as that colour.
class EditorWindow
{
public:
    static constexpr unsigned long hostColour = 0xff00ff;

    EditorWindow();
    ~EditorWindow();
    EditorWindow (const EditorWindow&) = delete;
    EditorWindow& operator= (const EditorWindow&) = delete;

    bool isOpen() const { return display != nullptr; }

    // Asks the controller for its editor and embeds it; false with the reason in error if not.
    bool attach (Steinberg::Vst::IEditController&, PlugFrame&, std::string& error);
    void detach();

    struct Picture
    {
        int width = 0, height = 0;
        int distinctColours = 0;
        double hostColourShare = 1.0; // of the editor's area still showing the host's colour
    };
    Picture capture (const std::string& ppmFileOrEmpty = {});

    // The editor's area as it shows now, a 0xRRGGBB value per pixel, row by row.
    std::vector<std::uint32_t> capturePixels();

    // A left click as the X server would deliver it, to the innermost window at x, y.
    bool click (int x, int y);

private:
    Display* display = nullptr;
    Window window = 0;
    Steinberg::IPlugView* view = nullptr;
    int width = 0, height = 0;
};
} // namespace RawHost
