#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The mouse-button presses (buttons 1 to 3, not the wheel) that reach this program's X
    connection, counted as Xlib reads them off the wire: before JUCE hands them to a component, so
    a press whose component opens a modal menu in its mouseDown counts as soon as it arrives. A
    driver compares the count before and after its press to tell a press that reached no window,
    and the X window of the last press with the window it aimed at. It sends nothing and leaves
    the handling of the events to the window, as a host does.

    Xlib converts events on the thread that reads the connection (the message thread); the count
    and the last window are atomics. Everything else runs on the message thread. */
class PressArrivals final
{
public:
    /** Hooks the display's conversion of button presses; on the message thread, after the first
        window was made (the display is open). One at a time. */
    PressArrivals();
    ~PressArrivals();

    /** The presses that have arrived so far. */
    static int count();
    /** The X window the last press arrived at, as `windowOf` names it; "none" before the first. */
    static juce::String lastWindow();
    /** The name of the X window of the component's top-level window; "none" when it has none. */
    static juce::String windowOf (const juce::Component* component);

private:
    JUCE_DECLARE_NON_COPYABLE (PressArrivals)
};
