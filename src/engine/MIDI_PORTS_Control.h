#pragma once

#include "MidiDeviceListEntry.h"
#include "MidiSendQueue.h"
#include "PlatformServices.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <memory>

/** The MIDI link's port holder: the lists of MIDI input and output devices, the one open input
    (whose callback is the MIDI link), the one open output, and the raw senders that every message
    to the Tetra goes through. A component that is never shown.

    Threads: the lists, the names and the opening and closing of devices belong to the message
    thread. The senders run on the message thread, the MIDI input thread and the audio thread.
    Every message goes through `sendQueue` with the time it is to leave at, so messages leave in the
    order they were sent, whichever thread sent them. A sender on the audio thread only puts its
    messages into the queue (no lock beyond the queue's few-word reservation, no allocation), and
    the sender thread hands them to the output within `senderPollMs`; a sender on any other thread
    hands everything queued to the output itself before it returns. An audio thread is one inside
    an `AudioThreadScope`, whatever thread the host runs it on. `outputLock` makes one thread
    at a time the one that takes from the queue and hands to the device, and guards the open
    output: the message thread holds it while it changes the output list, the open entry or the
    open flag. A device taken out of use is freed after the lock is released. The index and flag
    members are atomic so other threads may read them. */
class MIDI_PORTS_Control : public juce::Component
{
public:
    MIDI_PORTS_Control (MidiDevices& devices, MillisecondClock& clock);

    /** Closes the open input and output and releases every entry, closing any device it holds. */
    ~MIDI_PORTS_Control() override;

    /** Brings the input (true) or output (false) list up to date with the devices now available.
        When the same devices are listed in the same order nothing changes. Otherwise the list is
        rebuilt in the platform's order; an entry whose device is still present is carried over
        with its open device (the open index follows it), and entries of vanished devices are
        released, closing their devices (the direction is then closed). */
    void updateDeviceList (bool isInput);

    /** Refreshes the input names, closes the open input and opens input `index` of the list with
        the callback, starting it. An index outside the list opens nothing. */
    void openInput (int index, juce::MidiInputCallback& callback);

    /** Refreshes the output names, closes the open output and opens output `index` of the list.
        An index outside the list, or an entry without identifier, opens nothing. */
    void openOutput (int index);

    /** Stops and deletes the open input; the direction becomes closed. */
    void closeInput();

    /** Deletes the open output; the direction becomes closed. */
    void closeOutput();

    /** One control change: status B0 plus the channel less 1 (channel 0 counts as 1), controller
        and value masked to 7 bits. Nothing for a channel outside 0 to 16 or while the output is
        closed. Returns false only when the open output's queue refused it (see `queue`); as a
        value its sender sends again, a refused one is not counted as dropped. */
    bool sendController (int channel, int controller, int value);

    /** One pitch bend of the 14-bit value: status E0 plus the channel less 1 (channel 0 counts
        as 1), then its low and high seven bits. Nothing for a channel outside 0 to 16 or while
        the output is closed. Returns false only when the open output's queue refused it (not
        counted as dropped, as for `sendController`). */
    bool sendPitchBend (int channel, int value);

    /** One SysEx message exactly as given (F0 to F7). Nothing while the output is closed. */
    void sendSysex (const juce::uint8* data, int size);

    /** Queues the buffer for the open output, its messages to leave at startMs plus their sample
        positions at samplesPerSecond. Returns false (sending nothing) while the output is closed. */
    bool sendBlock (const juce::MidiBuffer& buffer, double startMs, double samplesPerSecond);

    /** One message to leave at once. Returns false while the output is closed. */
    bool sendMessageNow (const juce::MidiMessage& message);
    /** As `sendMessageNow`, but a message the full queue refuses on an audio thread is the
        caller's to send again later (a host value), so it is not counted as dropped. */
    bool sendMessageNowOrKeep (const juce::MidiMessage& message);

    /** Complete messages (short ones one after the other, or one SysEx) that leave together at
        departsAtMs on the millisecond counter. Returns false while the output is closed, for
        more bytes than the send queue holds as one record (half of `sendQueueBytes`), and on an
        audio thread when the queue has no room now. */
    bool sendBytes (const juce::uint8* bytes, int size, double departsAtMs);
    /** As `sendBytes`, but a record the full queue refuses on an audio thread is the caller's to
        send again later (parameter values), so it is not counted as dropped. */
    bool sendBytesOrKeep (const juce::uint8* bytes, int size, double departsAtMs);

    /** While one lives, the calling thread is an audio thread: its sends only queue, and a send
        the full queue has no room for is refused (counted in `getDroppedRecords`) instead of
        waiting. The processor opens one for each host call that must never wait: the audio
        callback, a bypassed block, and every host parameter call made off the message thread
        (hosts set a block's parameter changes on whichever thread plays it, before the
        callback). Scopes nest; the flag belongs to the calling thread alone. */
    class AudioThreadScope
    {
    public:
        explicit AudioThreadScope (bool active = true) noexcept;
        ~AudioThreadScope() noexcept;

    private:
        const bool active;
        JUCE_DECLARE_NON_COPYABLE (AudioThreadScope)
    };

    /** The calling thread is inside an `AudioThreadScope`. */
    static bool isAudioThread() noexcept;

    /** The calling thread is JUCE's message thread. Reads the message manager's thread without
        its lock (the id changes only when a host attaches its own loop), so an audio thread may
        ask it. */
    static bool isMessageThread() noexcept;

    /** Updaters the sender thread triggers: the link's (its listeners), the processor's (programs
        chosen on the audio thread, values left by host threads). */
    static constexpr int updaterSlots = 3;

    /** Registers an updater that `triggerAsyncUpdateFromSender` may name (message thread, before
        any thread asks for it). */
    void addAsyncUpdater (juce::AsyncUpdater& updater) noexcept;
    /** Any thread, without a lock or an allocation: the sender thread calls
        `updater.triggerAsyncUpdate()` within a poll interval, as posting a message allocates and
        takes the message queue's lock. Asked again before that, it is triggered once. */
    void triggerAsyncUpdateFromSender (juce::AsyncUpdater& updater) noexcept;
    /** The updater is going: once this returns the sender thread never triggers it. */
    void forgetAsyncUpdater (juce::AsyncUpdater& updater) noexcept;

    /** Records the audio thread's sends refused since construction because the queue was full
        and not sent again (forwarded MIDI, clock); values that wait for room are not among them. */
    juce::uint64 getDroppedRecords() const noexcept { return droppedRecords.load (std::memory_order_relaxed); }

    /** What JUCE's log is told of the dropped records: one line for each run of drops, written
        when the run ends, with the run's count. A run goes on while each sender round finds more
        dropped than the round before; the first round that finds no more ends it, and so does
        the port holder closing. Used by the sender thread alone, and by the destructor once that
        thread has stopped. */
    class DroppedRecordsLog
    {
    public:
        /** One sender round: `dropped` counts every record dropped since the port holder began. */
        void round (juce::uint64 dropped);
        /** The port holder closes: a run still going on is written. */
        void close (juce::uint64 dropped);
        /** Every record dropped up to `dropped` has been written: no run is going on. */
        bool isWritten (juce::uint64 dropped) const noexcept { return dropped == written; }

    private:
        void write (juce::uint64 dropped);

        /** The count the last round found, and the count the lines so far have told. */
        juce::uint64 seen = 0, written = 0;
    };

    /** Hands every queued message to the open output (or drops them while it is closed); returns
        the number of records handed over. Any thread but the audio thread; the sender thread
        calls it, and so does every other sender after queueing. */
    int handOverQueued();

    /** The device lists (message thread). */
    const juce::ReferenceCountedArray<MidiDeviceListEntry>& getInputs() const noexcept { return inputs; }
    const juce::ReferenceCountedArray<MidiDeviceListEntry>& getOutputs() const noexcept { return outputs; }

    /** Names of the available devices, refreshed by every opening of that direction (message thread). */
    juce::StringArray inputNames;
    juce::StringArray outputNames;

    /** Position of the open entry in its list, -1 when the direction is closed. */
    std::atomic<int> inputIndex { -1 };
    std::atomic<int> outputIndex { -1 };

    /** A device of that direction is open (the input also started). */
    std::atomic<bool> inputOpen { false };
    std::atomic<bool> outputOpen { false };

private:
    class SenderThread;

    /** Puts a record into the queue. When the queue is full (the port has taken nothing for a long
        time), a sender on the audio thread wakes the sender thread and the record is refused and
        counted (that thread never waits); any other sender hands the queue over itself until there
        is room. Returns false when the output is closed, the record can never fit, or it was
        refused. */
    bool queue (const juce::uint8* bytes, int size, double departsAtMs, bool countRefusal = true);
    /** After queueing: the audio thread wakes the sender thread if it sleeps; other threads hand
        the queue to the output at once. */
    void deliverQueued();

    MidiDevices& devices;
    MillisecondClock& clock;
    juce::ReferenceCountedArray<MidiDeviceListEntry> inputs;
    juce::ReferenceCountedArray<MidiDeviceListEntry> outputs;
    juce::CriticalSection outputLock;
    MidiSendQueue sendQueue;
    /** The buffer each record is handed to the device in (under `outputLock`). */
    juce::MidiBuffer handOverBuffer;
    /** The updaters the sender thread triggers, each with its own owed flag: any thread sets a
        flag (a word written, so any number may ask at once); the sender thread clears it and
        triggers the updater under `triggerLock`, which `forgetAsyncUpdater` also takes. The
        audio thread writes them at every post, so they start a line apart from the hand-over
        buffer above. */
    alignas (kervex::link::cacheLineBytes) std::array<std::atomic<juce::AsyncUpdater*>, updaterSlots> updaters {};
    std::array<std::atomic<bool>, updaterSlots> updatersOwed {};
    juce::SpinLock triggerLock;
    void triggerWaitingUpdaters();
    bool anyUpdaterWaiting() const noexcept;
    /** Sends refused on an audio thread for want of room, and what the sender thread has told
        JUCE's log of them. */
    std::atomic<juce::uint64> droppedRecords { 0 };
    DroppedRecordsLog droppedRecordsLog;
    /** One sender round's look at the dropped records (see `DroppedRecordsLog`). */
    void logDroppedRecords();
    /** Read-only once built; on a line apart from the audio thread's words above. */
    alignas (kervex::link::cacheLineBytes) std::unique_ptr<SenderThread> sender;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MIDI_PORTS_Control)
};
