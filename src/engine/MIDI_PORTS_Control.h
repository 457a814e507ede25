#pragma once

#include "MidiDeviceListEntry.h"
#include "PlatformServices.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

/** The MIDI link's port holder: the lists of MIDI input and output devices, the one open input
    (whose callback is the MIDI link), the one open output, and the raw senders that every message
    to the Tetra goes through. A component that is never shown.

    Threads: the lists, the names and the opening and closing of devices belong to the message
    thread. The senders run on the message thread, the MIDI input thread and the audio thread.
    `outputLock` guards the open output: a sender holds it while it hands a buffer to the device,
    and the message thread holds it while it changes the output list, the open entry or the open
    flag. A device taken out of use is freed after the lock is released, so a port switch never
    frees a device a sender is using, and neither side holds the lock for longer than a pointer
    swap or one hand-over. The index and flag members are atomic so other threads may read them. */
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
        closed. */
    void sendController (int channel, int controller, int value);

    /** One pitch bend of the 14-bit value: status E0 plus the channel less 1 (channel 0 counts
        as 1), then its low and high seven bits. Nothing for a channel outside 0 to 16 or while
        the output is closed. */
    void sendPitchBend (int channel, int value);

    /** One SysEx message exactly as given (F0 to F7). Nothing while the output is closed. */
    void sendSysex (const juce::uint8* data, int size);

    /** Hands the buffer to the open output, its messages to leave at startMs plus their sample
        positions at samplesPerSecond. Returns false (sending nothing) while the output is closed. */
    bool sendBlock (const juce::MidiBuffer& buffer, double startMs, double samplesPerSecond);

    /** Hands the buffer to the open output to leave at once: start time the millisecond counter,
        1000 samples per second. Returns false while the output is closed. */
    bool sendBlockNow (const juce::MidiBuffer& buffer);

    /** One message to leave at once, through a buffer kept for it and reused under `outputLock`,
        so a send on the audio or MIDI input thread does not allocate. Returns false while the
        output is closed. */
    bool sendMessageNow (const juce::MidiMessage& message);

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
    MidiDevices& devices;
    MillisecondClock& clock;
    juce::ReferenceCountedArray<MidiDeviceListEntry> inputs;
    juce::ReferenceCountedArray<MidiDeviceListEntry> outputs;
    juce::CriticalSection outputLock;
    /** The buffer `sendMessageNow` sends through (under `outputLock`). */
    juce::MidiBuffer messageBuffer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MIDI_PORTS_Control)
};
