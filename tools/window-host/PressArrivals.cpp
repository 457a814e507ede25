// JUCE's X11 declarations (the window system's display) are wanted here only: this file is built
// on its own, outside the host's unity unit.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "PressArrivals.h"

#include <X11/Xlibint.h>

#include <atomic>

namespace
{
// Atomics so the static queries can read what the event conversion wrote.
std::atomic<int> arrived { 0 };
std::atomic<unsigned long> lastPressWindow { 0 };

using WireToEvent = Bool (*) (Display*, XEvent*, xEvent*);
// Xlib's previous ButtonPress converter, saved by the constructor and put back by the destructor;
// non-null only while a PressArrivals exists.
WireToEvent convertPress = nullptr;

/** Xlib's own conversion of a button press, then the count. */
Bool countPress (Display* display, XEvent* event, xEvent* wire)
{
    const auto converted = convertPress (display, event, wire);
    // Only events Xlib converted successfully and only buttons 1 to 3; wheel steps also arrive as
    // presses of buttons 4 and 5 and are left out.
    if (converted && event->type == ButtonPress && event->xbutton.button >= Button1 && event->xbutton.button <= Button3)
    {
        lastPressWindow = event->xbutton.window;
        ++arrived;
    }
    return converted;
}

juce::String nameOf (unsigned long window)
{
    // Window 0 reads as none; any other id as 0x followed by its hex digits, the same form as
    // windowOf, so the two compare as strings.
    return window == 0 ? juce::String ("none") : "0x" + juce::String::toHexString ((juce::int64) window);
}

Display* display()
{
    return juce::XWindowSystem::getInstance()->getDisplay();
}
} // namespace

PressArrivals::PressArrivals()
{
    auto* d = display();
    jassert (d != nullptr && convertPress == nullptr);
    // Holding the display lock keeps Xlib from converting an event while the handler is swapped.
    XLockDisplay (d);
    convertPress = XESetWireToEvent (d, ButtonPress, countPress);
    XUnlockDisplay (d);
}

PressArrivals::~PressArrivals()
{
    auto* d = display();
    XLockDisplay (d);
    XESetWireToEvent (d, ButtonPress, convertPress);
    convertPress = nullptr;
    XUnlockDisplay (d);
}

int PressArrivals::count()
{
    return arrived.load();
}

juce::String PressArrivals::lastWindow()
{
    return nameOf (lastPressWindow.load());
}

juce::String PressArrivals::windowOf (const juce::Component* component)
{
    auto* peer = component != nullptr ? component->getPeer() : nullptr;
    // The peer's native handle is cast to an X window id, giving the same naming as lastWindow.
    return nameOf (peer != nullptr ? (unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle() : 0);
}
