#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The mouse-button presses (buttons 1 to 3, not the wheel) that reach this program's X
    connection, counted as Xlib reads them off the wire: before JUCE hands them to a component, so
    a press whose component opens a modal menu in its mouseDown counts as soon as it arrives. A
    driver compares the count before and after its press to tell a press that reached no window,
    and the X window of the last press with the window it aimed at.

    It also keeps the connection's events moving. JUCE handles X events when the connection's
    socket has data; an Xlib call that waits for a reply elsewhere (a timer's pointer query, a
    window's geometry) reads whatever events arrived meanwhile into Xlib's queue, where they wait
    until the socket has data again. On a desktop the next pointer motion brings it; a driver's
    click may be the last input for a while, so a timer sends the program an empty message of its
    own whenever events wait in the queue, which makes JUCE take them.

    Xlib converts events on the thread that reads the connection (the message thread); the count
    and the last window are atomics. Everything else runs on the message thread. */
class PressArrivals final : private juce::Timer
{
public:
    /** Hooks the display's conversion of button presses; on the message thread, after the first
        window was made (the display is open). One at a time. */
    PressArrivals();
    ~PressArrivals() override;

    /** The presses that have arrived so far. */
    static int count();
    /** The X window the last press arrived at, as `windowOf` names it; "none" before the first. */
    static juce::String lastWindow();
    /** The name of the X window of the component's top-level window; "none" when it has none. */
    static juce::String windowOf (const juce::Component* component);

    /** How many times events waited in Xlib's queue and were moved on. */
    int nudges = 0;

private:
    void timerCallback() override;

    unsigned long nudgeWindow = 0;
};
