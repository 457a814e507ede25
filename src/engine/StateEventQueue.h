#pragma once

#include "StateEvent.h"

#include <vector>

/** The MIDI link's event queue: events in posting order, oldest first, holding at most a fixed
    number. When it is full, appending drops the oldest event, so a queue that no window takes
    never grows. The storage is allocated once, so appending never allocates (it runs on the MIDI
    input and audio threads).

    Not guarded itself: its owner serialises every call (`MidiCntrState::eventLock`). */
class StateEventQueue
{
public:
    explicit StateEventQueue (int capacity);

    /** Appends an event; when the queue is full the oldest one is dropped first. */
    void append (StateEvent event) noexcept;

    /** Appends `number` events in their order, as appending each in turn would: the oldest drop
        as room is needed. Copies at most two runs, so a block of automation costs no more than
        its bytes. */
    void append (const StateEvent* events, int number) noexcept;

    /** Appends every queued event, oldest first, to `out` and empties the queue. */
    void takeAll (juce::Array<StateEvent>& out);

    /** Drops every queued event. */
    void clear() noexcept;

    /** Exchanges contents and storage with another queue (no copy, no allocation). */
    void swapWith (StateEventQueue& other) noexcept;

    int size() const noexcept { return count; }
    int capacity() const noexcept { return (int) ring.size(); }

private:
    std::vector<StateEvent> ring;
    int first = 0;
    int count = 0;

    JUCE_DECLARE_NON_COPYABLE (StateEventQueue)
};
