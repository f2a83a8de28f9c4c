/*
 * Opens its own connection to the X server with a top-level window whose background is hostColour,
 * and attach embeds the controller's editor view into it. The size the view reports in attach sets
 * the window's size and the area capturePixels reads back, so capture and click mean something
 * only after a successful attach. capture turns the pixels into a count of distinct colours and
 * the share still showing hostColour, and can also write them as a binary PPM. click sends a
 * synthetic button press and release to the innermost window under a point.
 */
#include "EditorWindow.h"

#include <X11/Xutil.h>

#include <cstdint>
#include <fstream>
#include <unordered_set>

namespace RawHost
{
namespace
{
    // Without a window manager some of the plug-in's requests fail; Xlib's default handler would end
    // the process.
    int ignoreXError (Display*, XErrorEvent*)
    {
        return 0;
    }
} // namespace

EditorWindow::EditorWindow()
{
    // Installed before the display opens, so failed requests during window creation are ignored
    // too; the handler covers the whole process.
    XSetErrorHandler (ignoreXError);
    display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return;
    const auto screen = DefaultScreen (display);
    // A 100 by 100 placeholder until attach learns the editor's size; its background pixel is
    // hostColour, so any area the editor leaves undrawn reads back as that value.
    window = XCreateSimpleWindow (display, RootWindow (display, screen), 0, 0, 100, 100, 0, 0, hostColour);
    XSelectInput (display, window, StructureNotifyMask);
    XMapWindow (display, window);
    XSync (display, False);
}

EditorWindow::~EditorWindow()
{
    // Detaching first lets the view be removed while the display it draws on is still open.
    detach();
    if (display != nullptr)
    {
        XDestroyWindow (display, window);
        XCloseDisplay (display);
    }
}

bool EditorWindow::attach (Steinberg::Vst::IEditController& controller, PlugFrame& frame, std::string& error)
{
    // The view returned is held until detach releases it; after either failure below it stays set,
    // so detach still removes and releases it.
    view = controller.createView (Steinberg::Vst::ViewType::kEditor);
    if (view == nullptr)
    {
        error = "the controller made no editor";
        return false;
    }
    if (view->isPlatformTypeSupported (Steinberg::kPlatformTypeX11EmbedWindowID) != Steinberg::kResultTrue)
    {
        error = "the editor cannot embed into an X window";
        return false;
    }

    // The frame is set before attached, so the view can reach the frame, and through it the run
    // loop, while it attaches.
    view->setFrame (&frame);
    Steinberg::ViewRect size;
    if (view->getSize (&size) == Steinberg::kResultOk)
    {
        // If getSize fails, width and height stay 0 and capturePixels returns nothing.
        width = size.getWidth();
        height = size.getHeight();
        XResizeWindow (display, window, static_cast<unsigned> (width), static_cast<unsigned> (height));
        XSync (display, False);
    }
    if (view->attached (reinterpret_cast<void*> (window), Steinberg::kPlatformTypeX11EmbedWindowID) !=
        Steinberg::kResultOk)
    {
        error = "the editor refused the window";
        return false;
    }
    return true;
}

void EditorWindow::detach()
{
    if (view == nullptr)
        return;
    view->removed();
    view->setFrame (nullptr);
    view->release();
    view = nullptr;
}

std::vector<std::uint32_t> EditorWindow::capturePixels()
{
    std::vector<std::uint32_t> pixels;
    // An empty result makes capture return a default Picture, whose hostColourShare is 1.0.
    if (display == nullptr || width <= 0 || height <= 0)
        return pixels;

    // The server's framebuffer, the editor's window included: our own server, so nothing covers it
    // but the host's own windows.
    auto* image = XGetImage (display, window, 0, 0, static_cast<unsigned> (width), static_cast<unsigned> (height),
                             AllPlanes, ZPixmap);
    if (image == nullptr)
        return pixels;

    pixels.reserve (static_cast<size_t> (width) * static_cast<size_t> (height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back (static_cast<std::uint32_t> (XGetPixel (image, x, y) & 0xffffff));
    XDestroyImage (image);
    return pixels;
}

EditorWindow::Picture EditorWindow::capture (const std::string& ppmFile)
{
    Picture picture;
    const auto pixels = capturePixels();
    if (pixels.empty())
        return picture;

    std::ofstream ppm;
    if (!ppmFile.empty())
    {
        ppm.open (ppmFile, std::ios::binary);
        ppm << "P6\n" << width << ' ' << height << "\n255\n";
    }

    std::unordered_set<std::uint32_t> colours;
    long hostPixels = 0;
    for (const auto pixel : pixels)
    {
        colours.insert (pixel);
        hostPixels += pixel == hostColour ? 1 : 0;
        if (ppm.is_open())
        {
            // A pixel of 0x123456 is written as the bytes 0x12, 0x34, 0x56.
            const char rgb[]{static_cast<char> (pixel >> 16), static_cast<char> (pixel >> 8),
                             static_cast<char> (pixel)};
            ppm.write (rgb, 3);
        }
    }

    picture.width = width;
    picture.height = height;
    picture.distinctColours = static_cast<int> (colours.size());
    // Example: 3840 hostColour pixels in an 800 by 480 editor give 3840 / 384000 = 0.01.
    picture.hostColourShare = static_cast<double> (hostPixels) / (static_cast<double> (width) * height);
    return picture;
}

bool EditorWindow::click (int x, int y)
{
    if (display == nullptr)
        return false;

    // Down to the innermost window under the point, with the point in its coordinates.
    Window target = window, child = 0;
    int targetX = x, targetY = y;
    // Each call yields the child of target that holds the point, with the point in target's
    // coordinates; the loop stops when there is none.
    while (XTranslateCoordinates (display, window, target, x, y, &targetX, &targetY, &child) && child != 0)
        target = child;

    Window root = 0, unusedChild = 0;
    int rootX = 0, rootY = 0;
    XTranslateCoordinates (display, window, DefaultRootWindow (display), x, y, &rootX, &rootY, &unusedChild);
    root = DefaultRootWindow (display);

    for (const auto type : {ButtonPress, ButtonRelease})
    {
        XEvent event{};
        event.xbutton.type = type;
        event.xbutton.display = display;
        event.xbutton.window = target;
        event.xbutton.root = root;
        event.xbutton.time = CurrentTime;
        event.xbutton.x = targetX;
        event.xbutton.y = targetY;
        event.xbutton.x_root = rootX;
        event.xbutton.y_root = rootY;
        event.xbutton.button = Button1;
        // The release carries Button1Mask because the button was down just before it.
        event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
        event.xbutton.same_screen = True;
        XSendEvent (display, target, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
    }
    XFlush (display);
    // True only when the point lay on some child window rather than on the bare host window.
    return target != window;
}
} // namespace RawHost
