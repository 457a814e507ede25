#include "NativeWindowTitle.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>

juce::String nativeWindowTitle (const juce::Component& window)
{
    auto* peer = window.getPeer();
    if (peer == nullptr)
        return {};

    // libX11 is loaded at run time, as JUCE loads it: the tests link no X11 library.
    auto* x11 = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (x11 == nullptr)
        return {};

    using OpenDisplay = Display* (*) (const char*);
    using GetWMName = Status (*) (Display*, Window, XTextProperty*);
    using Free = int (*) (void*);
    using CloseDisplay = int (*) (Display*);
    auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (x11, "XOpenDisplay"));
    auto getWMName = reinterpret_cast<GetWMName> (dlsym (x11, "XGetWMName"));
    auto xFree = reinterpret_cast<Free> (dlsym (x11, "XFree"));
    auto closeDisplay = reinterpret_cast<CloseDisplay> (dlsym (x11, "XCloseDisplay"));

    juce::String title;

    if (openDisplay != nullptr && getWMName != nullptr && xFree != nullptr && closeDisplay != nullptr)
    {
        // JUCE asks the server for the pointer's buttons, a round trip on its connection: what it
        // asked before (the window's title) has then reached the server.
        juce::ModifierKeys::getCurrentModifiersRealtime();

        if (auto* display = openDisplay (nullptr))
        {
            XTextProperty name {};
            const auto handle = (Window) reinterpret_cast<juce::pointer_sized_uint> (peer->getNativeHandle());

            if (getWMName (display, handle, &name) != 0 && name.value != nullptr)
            {
                title = juce::String::fromUTF8 (reinterpret_cast<const char*> (name.value), (int) name.nitems);
                xFree (name.value);
            }

            closeDisplay (display);
        }
    }

    dlclose (x11);
    return title;
}
