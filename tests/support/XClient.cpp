/*
 * Loads libX11 at run time and opens a display connection of its own in the constructor, closing
 * both in the destructor. `click` looks up the X functions it needs on each call, finds the X
 * window of the component's top-level peer, and sends it a button-1 press and then a release. It
 * ends with an `XSync`.
 */
#include "XClient.h"

#include <X11/Xlib.h>
#include <dlfcn.h>

namespace
{
// Null when the library did not load, so one null check per function covers both a missing library
// and a missing symbol.
template <typename Function>
Function entry (void* library, const char* name)
{
    return library != nullptr ? reinterpret_cast<Function> (dlsym (library, name)) : nullptr;
}
} // namespace

XClient::XClient() : library (dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL))
{
    if (auto openDisplay = entry<Display* (*) (const char*)> (library, "XOpenDisplay"))
        display = openDisplay (nullptr);
}

XClient::~XClient()
{
    if (auto closeDisplay = entry<int (*) (Display*)> (library, "XCloseDisplay"); closeDisplay != nullptr && display != nullptr)
        closeDisplay (static_cast<Display*> (display));

    // Closed after the display, since `closeDisplay` comes from this library.
    if (library != nullptr)
        dlclose (library);
}

bool XClient::click (const juce::Component& component, juce::Point<int> position)
{
    auto* top = component.getTopLevelComponent();
    auto* peer = top != nullptr ? top->getPeer() : nullptr;
    auto sendEvent = entry<Status (*) (Display*, Window, Bool, long, XEvent*)> (library, "XSendEvent");
    auto sync = entry<int (*) (Display*, Bool)> (library, "XSync");
    auto rootWindow = entry<Window (*) (Display*, int)> (library, "XRootWindow");
    auto defaultScreen = entry<int (*) (Display*)> (library, "XDefaultScreen");

    if (peer == nullptr || display == nullptr || sendEvent == nullptr || sync == nullptr || rootWindow == nullptr
        || defaultScreen == nullptr)
        return false;

    auto* d = static_cast<Display*> (display);
    const auto window = (Window) reinterpret_cast<juce::pointer_sized_uint> (peer->getNativeHandle());
    // Event `x`/`y` are relative to the top-level window; `x_root`/`y_root` are on screen.
    const auto at = top->getLocalPoint (&component, position);
    const auto onScreen = top->localPointToGlobal (at);

    for (const bool press : { true, false })
    {
        XEvent event {};
        auto& button = event.xbutton;
        button.type = press ? ButtonPress : ButtonRelease;
        button.display = d;
        button.window = window;
        button.root = rootWindow (d, defaultScreen (d));
        button.time = CurrentTime;
        button.x = at.x;
        button.y = at.y;
        button.x_root = onScreen.x;
        button.y_root = onScreen.y;
        // `state` holds the buttons down before the event: none before the press, button 1 before
        // the release.
        button.state = press ? 0 : Button1Mask;
        button.button = Button1;
        button.same_screen = True;

        // A zero status means the event could not be sent, and the release is then not tried.
        if (sendEvent (d, window, False, press ? ButtonPressMask : ButtonReleaseMask, &event) == 0)
            return false;
    }

    // The server has handled both requests once this returns: the events are queued for the
    // window's connection.
    sync (d, False);
    return true;
}
