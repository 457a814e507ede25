#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A connection of its own to the test display, as another program would have: it sends the
    events that a user's input would bring to this program's windows. libX11 is loaded at run time,
    as JUCE loads it: the tests link no X11 library. Without a display or libX11 it is not open.
    Message thread only. */
class XClient
{
public:
    XClient();
    ~XClient();

    bool isOpen() const noexcept { return display != nullptr; }

    /** Sends a press and a release of the left button at `position` in `component` to the X window
        of its top-level window, and waits until the server has taken both: they are then on their
        way to this program's connection. False when the component has no window or this
        connection is not open. */
    bool click (const juce::Component& component, juce::Point<int> position);

private:
    void* library = nullptr;
    void* display = nullptr;

    JUCE_DECLARE_NON_COPYABLE (XClient)
};
