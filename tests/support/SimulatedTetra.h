#pragma once

#include "InMemoryMidiBackend.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

/** A Tetra on the in-memory MIDI backend, written from the instrument's MIDI implementation and
    independent of the system's own decoders and encoders, so tests can use it as an oracle.

    It listens to an output device of the backend (what the plug-in writes to "Tetra" reaches it) and
    talks through an input device of the same name by default; both devices are added to the backend
    when it is built. It holds four program banks, a combo bank, both edit buffers, its global
    parameters, its mode and its MIDI channel, and answers the DSI requests with dumps in the packed
    form (TestDsiPacking).

    NRPN: every value received (or sent by the simulator itself) is kept under its parameter number
    (`nrpnValue`). Where a value lands in the edit buffer depends on the dump order, which is not the
    NRPN order; a test that needs edit-buffer bytes to follow NRPN supplies `Options::bytePosition`,
    which maps (mode, NRPN number) to a byte of the current edit buffer, or -1. Without it NRPN leaves
    the dump bytes alone.

    Timing: instantly (the default) every message is handed to the input device at once, stamped with
    the time of the message that caused it (or the clock's time for the simulator's own sends). At wire
    speed a message of n bytes arrives n × 320 µs after the previous one finished (or after the time it
    was caused, when the wire is idle); a sender thread of the simulator hands it to the input device
    once the clock reaches that stamp. `sent` lists what went out with these stamps.

    Threads: messages from the plug-in arrive on the backend's delivery thread; the test thread reads
    and sets state and asks for sends; the sender thread delivers timed messages. One mutex guards all
    state and is held while a message is handed to the backend, so messages leave in stamp order. */
class SimulatedTetra final
{
public:
    enum class Mode { program, combo };

    /** Ways the next reply to a request can go wrong; each queued one applies to one reply. */
    enum class Misbehaviour
    {
        dropReply,      ///< the reply is not sent
        repeatReply,    ///< the reply is sent twice
        truncateReply,  ///< only the first half of the reply is sent, closed with F7
        foreignReply    ///< the reply is sent with another maker's id (0x26 stays in the third byte)
    };

    static constexpr int numProgramBanks = 4;
    static constexpr int programsPerBank = 128;
    static constexpr int programBytes = 384;
    static constexpr int numCombos = 128;
    static constexpr int comboBytes = 1024;
    static constexpr int defaultNumGlobals = 32;
    static constexpr double wireMsPerByte = 0.32;
    static constexpr std::uint8_t foreignMakerId = 0x02;

    struct Options
    {
        juce::String outputName { "Tetra" };  ///< the backend output whose messages the simulator receives
        juce::String inputName { "Tetra" };   ///< the backend input the simulator sends through
        int channel = 1;                      ///< 1-16
        int numGlobals = defaultNumGlobals;   ///< values in the global dump
        std::function<int (Mode, int nrpnNumber)> bytePosition;
    };

    struct Sent
    {
        juce::MidiMessage message;
        double timeMs = 0.0;
    };

    using Bytes = std::vector<std::uint8_t>;

    SimulatedTetra (InMemoryMidiBackend& backend, MillisecondClock& clock);
    SimulatedTetra (InMemoryMidiBackend& backend, MillisecondClock& clock, Options options);
    ~SimulatedTetra();

    // State, read and set from the test thread.
    Bytes getProgram (int bank, int program) const;
    void setProgram (int bank, int program, const Bytes& data);
    Bytes getCombo (int combo) const;
    void setCombo (int combo, const Bytes& data);
    Bytes getProgramEditBuffer() const;
    void setProgramEditBuffer (const Bytes& data);
    Bytes getComboEditBuffer() const;
    void setComboEditBuffer (const Bytes& data);
    Bytes getGlobals() const;
    void setGlobal (int index, std::uint8_t value);
    Mode getMode() const;
    void setMode (Mode);
    int getChannel() const;
    void setChannel (int channel);
    int getBank() const;
    int getProgramNumber() const;

    /** The last value received or sent for an NRPN number, or -1 when none was. */
    int nrpnValue (int number) const;

    // The instrument's own MIDI, sent on its channel. NRPN edits, bank select and program changes
    // also change its own state, as a panel edit would.
    void sendNrpn (int number, int value);
    void sendNoteOn (int note, int velocity);
    void sendNoteOff (int note);
    void sendBankSelect (int bank);
    void sendProgramChange (int program);

    void misbehaveOnNextReply (Misbehaviour);
    void setWireSpeed (bool realMidiSpeed);

    /** Every message sent so far, with the time it arrives at the input device. */
    std::vector<Sent> sent() const;

    /** At wire speed: messages from the plug-in that began to arrive before the previous one had
        finished on the wire (n bytes take n × 320 µs). A sender that paces itself to the wire
        never overruns; the instrument would lose or garble what overran. */
    int inputOverruns() const;

    /** Waits until every timed message that is due has gone out and the backend is idle. */
    bool waitUntilIdle (int timeoutMs = 5000);

private:
    struct ReceiverGate
    {
        std::mutex mutex;
        bool open = true;
    };

    void receive (const juce::MidiMessage&, double timeMs);
    void receiveSysEx (const std::uint8_t* data, int size, double timeMs);
    void receiveController (int controller, int value);
    void applyNrpn (int number, int value);
    int currentValue (int number) const;
    void selectProgram (int program);
    void reply (const Bytes& sysExWithoutFraming, double timeMs);
    void send (const juce::MidiMessage&, double timeMs);
    void sendNow (const juce::MidiMessage&);
    void senderLoop();
    bool anyTimedMessageDue() const;

    InMemoryMidiBackend& backend;
    MillisecondClock& clock;
    const Options options;
    const std::shared_ptr<ReceiverGate> gate = std::make_shared<ReceiverGate>();

    mutable std::mutex mutex;
    std::condition_variable wake;
    std::vector<Bytes> programs;
    std::vector<Bytes> combos;
    Bytes programEditBuffer, comboEditBuffer, globals;
    Mode mode = Mode::program;
    int channel;
    int bank = 0, programNumber = 0;
    std::map<int, int> nrpnValues;
    int numberMsb = 0, selectedNrpn = -1, valueMsb = 0;
    std::deque<Misbehaviour> misbehaviours;
    bool wireSpeed = false;
    double wireFreeAtMs = 0.0;
    double inputWireFreeAtMs = 0.0;
    int overruns = 0;
    std::deque<Sent> timed;
    std::vector<Sent> sentLog;
    bool quitting = false;
    std::thread sender;
};
