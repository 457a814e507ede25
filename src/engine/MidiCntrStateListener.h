#pragma once

class MidiCntrState;

/** Told of every event the MIDI link posts, synchronously on the posting thread (the MIDI input,
    audio or message thread), while the link's lock is held. An implementation only schedules
    work for the message thread and never blocks; it takes the events from the link there. */
class MidiCntrStateListener
{
public:
    virtual ~MidiCntrStateListener() = default;
    virtual void midiCntrStateChanged (MidiCntrState& source) = 0;
};
