#pragma once

#include <juce_events/juce_events.h>

/** Has JUCE handle the X events that wait in Xlib's own queue of the display connection.

    JUCE handles X events when the connection's socket has data. A call that waits on the X server
    for a reply outside JUCE's handler (the tooltip window's pointer query on its timer, JUCE's wait
    for a finished shared-memory paint while a control repaints) reads whatever events arrived
    meanwhile into Xlib's queue, where they would wait until the next event reached the socket: a
    press and its release with no pointer motion after them would do nothing until the pointer
    moved. A timer looks at the length of that queue, which asks nothing of the server, and when
    events wait it runs JUCE's handler of the connection, which takes them all.

    Does nothing without an X connection (other platforms, no display). Message thread only; it
    stops when it is destroyed. */
class XQueueWatch final : private juce::Timer
{
public:
    XQueueWatch();
    ~XQueueWatch() override;

    /** How often the queue is looked at. */
    static constexpr int intervalMs = 10;

    /** Has the events that wait handled now; false when none waited. */
    bool handleWaitingEvents();

private:
    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XQueueWatch)
};
