/*
 * Finds or starts an X display for the probe and captures a plug-in editor as the X server shows
 * it. ensureDisplay must run before JUCE opens its own connection, because it may point $DISPLAY
 * at a private Xvfb. privateDisplay keeps that Xvfb alive until stopPrivateDisplay.
 * takeEditorScreenshot puts the editor in a top-level component and installs the counting error
 * handler. It then runs the message loop so the editor paints, reads the peer's screen rectangle
 * through a separate Xlib connection, and writes it as a PNG. The count of X errors passed over is
 * shared by every call and is never reset.
 */
#include "ProbeScreenshot.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <atomic>
#include <iostream>

namespace
{
// Owns the Xvfb child while it runs; null when $DISPLAY was already set, when no server could be
// started, or after stopPrivateDisplay.
std::unique_ptr<juce::ChildProcess> privateDisplay;
// Atomic because Xlib calls the handler on whichever thread met the error; the reported number is
// the total since the handler was installed, across all screenshots.
std::atomic<int> ignoredXErrors { 0 };

// Returning 0 lets Xlib carry on instead of ending the process; the error is only counted.
int countXError (Display*, XErrorEvent*)
{
    ++ignoredXErrors;
    return 0;
}

/** Reads the screen area of the window from the X server, so the plug-in's embedded native
    window is captured as it is shown. */
juce::Image grabScreenArea (juce::Rectangle<int> area)
{
    // A separate connection to the display that $DISPLAY names, closed before returning, so JUCE's
    // own connection is left untouched.
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return {};

    const auto root = DefaultRootWindow (display);
    XWindowAttributes rootAttributes;
    XGetWindowAttributes (display, root, &rootAttributes);
    // Clipped to the root window, because XGetImage fails for a rectangle outside the drawable; a
    // window partly off screen gives a smaller image, and one wholly off screen gives none.
    area = area.getIntersection ({ 0, 0, rootAttributes.width, rootAttributes.height });

    juce::Image image;
    if (! area.isEmpty())
    {
        if (auto* x = XGetImage (display, root, area.getX(), area.getY(), (unsigned) area.getWidth(),
                                 (unsigned) area.getHeight(), AllPlanes, ZPixmap))
        {
            // Not cleared on creation, since every pixel is written by the loop below.
            image = juce::Image (juce::Image::RGB, area.getWidth(), area.getHeight(), false);
            juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
            for (int y = 0; y < area.getHeight(); ++y)
                for (int px = 0; px < area.getWidth(); ++px)
                {
                    // Read as 24-bit TrueColor with red in bits 16 to 23: a pixel 0x336699 becomes
                    // red 0x33, green 0x66, blue 0x99.
                    const auto value = XGetPixel (x, px, y);
                    pixels.setPixelColour (px, y, juce::Colour ((juce::uint8) ((value >> 16) & 0xff),
                                                                (juce::uint8) ((value >> 8) & 0xff),
                                                                (juce::uint8) (value & 0xff)));
                }
            XDestroyImage (x);
        }
    }

    XCloseDisplay (display);
    return image;
}
} // namespace

bool ensureDisplay (juce::String& message)
{
    // An existing display is used as it is, and no server is started.
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty())
        return true;

    // Pick a display number that no server uses yet.
    for (int number = 90; number < 110; ++number)
    {
        // A server holding display N keeps the socket file XN, so taken numbers are skipped;
        // numbers 90 to 109 are tried in turn.
        if (juce::File ("/tmp/.X11-unix/X" + juce::String (number)).exists())
            continue;

        privateDisplay = std::make_unique<juce::ChildProcess>();
        // One 1600 by 1000 screen at 24 bits, reachable only through its Unix socket because TCP
        // listening is off.
        const juce::StringArray command { "Xvfb", ":" + juce::String (number), "-screen", "0", "1600x1000x24", "-nolisten", "tcp" };
        // A launch failure ends the whole search at once rather than trying the next number.
        if (! privateDisplay->start (command, 0))
        {
            privateDisplay.reset();
            message = "no display and Xvfb could not be started";
            return false;
        }

        const auto name = ":" + juce::String (number);
        // Polls up to 100 times, 50 ms apart (about 5 s), until the new server accepts a
        // connection; setenv then makes JUCE and XOpenDisplay (nullptr) use it.
        for (int wait = 0; wait < 100; ++wait)
        {
            if (auto* display = XOpenDisplay (name.toRawUTF8()))
            {
                XCloseDisplay (display);
                setenv ("DISPLAY", name.toRawUTF8(), 1);
                message = "started a private display " + name;
                return true;
            }
            juce::Thread::sleep (50);
        }

        // A server that never answered is killed, and the next free number is tried.
        privateDisplay->kill();
        privateDisplay.reset();
    }

    message = "no display could be opened";
    return false;
}

void stopPrivateDisplay()
{
    if (privateDisplay != nullptr)
        privateDisplay->kill();
    privateDisplay.reset();
}

void installLenientXErrorHandler()
{
    XSetErrorHandler (countXError);
}

bool takeEditorScreenshot (juce::AudioPluginInstance& plugin, const juce::File& png, int delayMs, juce::String& message)
{
    // The editor is owned here and deleted before returning, after it has been taken out of the
    // window.
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin.createEditorIfNeeded());
    if (editor == nullptr)
    {
        message = "the plug-in has no editor";
        return false;
    }

    juce::Component window;
    window.setOpaque (true);
    window.setSize (editor->getWidth(), editor->getHeight());
    window.addAndMakeVisible (*editor);
    window.setTopLeftPosition (0, 0);
    // Gets a native peer at the screen's top-left corner, so the peer's bounds are the area
    // grabScreenArea reads.
    window.addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
    // Installed before the window is mapped, so the errors met while mapping it are counted
    // instead of ending the process.
    installLenientXErrorHandler();
    window.setVisible (true);

    // Waits delayMs for the editor to paint, sizes the window again to the editor (which may have
    // resized while opening), then waits half the delay more: delayMs 1000 waits about 1.5 s.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (delayMs);
    window.setSize (editor->getWidth(), editor->getHeight());
    juce::MessageManager::getInstance()->runDispatchLoopUntil (delayMs / 2);

    auto bounds = window.getScreenBounds();
    // The native window's bounds are used in place of the component's whenever a peer exists.
    if (auto* peer = window.getPeer())
        bounds = peer->getBounds();

    auto image = grabScreenArea (bounds);
    // The editor is detached before it is deleted, so the window never holds a deleted child.
    window.removeChildComponent (editor.get());
    editor.reset();
    window.removeFromDesktop();

    if (! image.isValid())
    {
        message = "the screen could not be read";
        return false;
    }

    // Deleted first because FileOutputStream writes at the end of an existing file.
    png.deleteFile();
    juce::FileOutputStream out (png);
    juce::PNGImageFormat format;
    if (! out.openedOk() || ! format.writeImageToStream (image, out))
    {
        message = "cannot write " + png.getFullPathName();
        return false;
    }

    message = "screenshot " + juce::String (image.getWidth()) + "x" + juce::String (image.getHeight())
              + ", " + juce::String (ignoredXErrors.load()) + " harmless X errors ignored";
    return true;
}
