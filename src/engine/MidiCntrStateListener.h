#pragma once

class MidiCntrState;

/** Told of every event the MIDI link posts, synchronously on the posting thread (the MIDI input
    or message thread; the audio thread's posts are told on the message thread, soon after),
    while the link's lock is held. An implementation only schedules
    work for the message thread and never blocks; it takes the events from the link there. */
class MidiCntrStateListener
{
public:
    virtual ~MidiCntrStateListener() = default;
    virtual void midiCntrStateChanged (MidiCntrState& source) = 0;
};
