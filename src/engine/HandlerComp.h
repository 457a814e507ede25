#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A queue of host-parameter changes: gesture begins, normalised values with their host indices,
    and gesture ends. Each post sends a change message; the change listener (the processor) takes
    the queued entries on the message thread when the message arrives. Posts made before that are
    all taken by the same callback. With no change listener the entries stay queued.

    The MIDI link holds three, one per use: values are posted only to its value queue, begins only
    to its begin queue and ends only to its end queue.

    Threads: posts come from the message thread (widgets, panels, timers), the MIDI input thread
    and the audio thread; taking happens on the message thread. `queueLock` guards the four arrays;
    it is held only to append one entry or to swap the arrays out. */
class HandlerComp : public juce::Component,
                    public juce::ChangeBroadcaster
{
public:
    HandlerComp();
    ~HandlerComp() override;

    /** Queues a normalised value for a host index, then sends a change message. */
    void postValue (int index, float value);
    /** Queues the begin of a change gesture for a host index, then sends a change message. */
    void postGestureBegin (int index);
    /** Queues the end of a change gesture for a host index, then sends a change message. */
    void postGestureEnd (int index);

    /** Moves the queued values and their indices, in posting order, into the two arrays
        (replacing their contents) and empties the queue. */
    void takeValues (juce::Array<int>& indices, juce::Array<float>& valuesOut);
    /** The queued gesture begins in posting order; empties them. */
    juce::Array<int> takeGestureBegins();
    /** The queued gesture ends in posting order; empties them. */
    juce::Array<int> takeGestureEnds();

    /** Moves the queued gesture begins, in posting order, into `out` (replacing its contents) and
        empties them. */
    void takeGestureBegins (juce::Array<int>& out);
    /** Moves the queued gesture ends, in posting order, into `out` (replacing its contents) and
        empties them. */
    void takeGestureEnds (juce::Array<int>& out);

    // The forms that take arrays swap storage: the queue gets the (emptied) storage of the arrays
    // passed in. A taker that keeps its arrays and passes the same ones every time moves the same
    // storage back and forth, so once both sides have grown, posting on the MIDI input and audio
    // threads appends without allocating. The forms that return an array hand the queue's storage
    // away, and the queue grows again from nothing.

private:
    juce::CriticalSection queueLock;
    juce::Array<int> gestureBegins;
    juce::Array<int> gestureEnds;
    juce::Array<float> values;
    juce::Array<int> valueIndices;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HandlerComp)
};
