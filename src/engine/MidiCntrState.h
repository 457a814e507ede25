#pragma once

#include "EditDataLock.h"
#include "HandlerComp.h"
#include "MIDI_PORTS_Control.h"
#include "MidiCntrStateListener.h"
#include "MidiLinkConstants.h"
#include "PlatformServices.h"
#include "PluginSettingsBlock.h"
#include "StateChangeNotice.h"
#include "StateEvent.h"
#include "StateEventQueue.h"
#include "WaitingNotes.h"
#include "model/Bank_Combo.h"
#include "model/Bank_Program.h"
#include "model/ParameterTables.h"
#include "model/VirBank.h"
#include "widgets/QorResor.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <array>
#include <atomic>
#include <memory>

/** The MIDI link of one plug-in instance and the keeper of its sound state: the four program banks,
    the combo bank, the preset bank with the edit buffer, the parameter tables, the three
    parameter-change queues, the state-event queue, the port holder with the open MIDI devices, the
    port names and the settings block. It is the callback of the open MIDI input and a timer.

    The processor builds it with the platform seams, fills the preset bank, and calls `initialise`
    once on the message thread; the destructor stores the settings and the banks.

    Threads:
    - Message thread: `initialise`, the destructor, every file operation, opening and closing ports,
      the timer (`timerCallback`), taking the event queue, adding and removing listeners, the
      settings block; the window's and the librarian's senders, requests, stores and selections.
    - MIDI input thread: `handleIncomingMidiMessage` and `handlePartialSysexMessage` with everything
      they start: NRPN assembly, SysEx assembly and decoding, bank-transfer steps (which send the
      next request), program selection (which sends the program as NRPN), events and host values.
    - Audio thread: the processor's audio callback and parameter setter: NRPN sends, selections,
      events and host values.
    Guards (each lock below is held only for a few reads and writes or a memory copy, `dataLock`
    for one record or, while the Tetra Data image is built, the banks; a thread that meets one held
    waits no longer than that, and the MIDI input and audio threads never wait for the message
    loop):
    - `dataLock` guards the sound data and the selection that goes with it: the bytes of the program
      banks, the combo bank, the preset slots and the edit buffer, `globalParameters`, `layerBank`,
      `layerProgram` and the request a dump reply is awaited for. Every thread that reads or
      writes them takes it (the window, the librarian and the processor too); it is never held
      while sending, posting or taking another lock, so it nests inside any other lock and nothing
      nests inside it. The audio thread only tries it and never waits for it (see
      `KervexAudioProcessor`).
    - `latencyLock` guards `sampleRateDelays`, which the message thread writes; `latencyDelay`
      only tries it (on any thread) and, when it is held, returns the delay it read last from the
      atomic `lastDelays`, so the audio thread never waits for a replacement of the list.
      `sampleRate`, `sampleRateCode` and `delayMode` are atomic: the audio callback writes the
      first two, the message thread the third.
    - The selection numbers (`mode`, `multiMode`, `baseChannel`, `currentLayer`, `currentCombo`),
      `editorOpened`, `globalsReceived` and the bank-transfer fields are atomic, read on any thread
      without a lock. The window sets the mode, the channel, the layer and the transfer flags;
      `currentCombo` also changes with a program change or a combo dump, under `dataLock` together
      with the combo it names.
    - `nrpnLock` (private) keeps the comparison with `nrpnCache` and the send of one NRPN's
      controllers together, so two threads' NRPNs never interleave; it also guards the latest
      departure time of the NRPNs sent, against which a send that would overtake a queued one is
      found. Under it a sender only compares, builds the controllers (reading the edit buffer
      under `dataLock` for `sendBuiltNrpns`) and puts them into the port holder's send queue
      (whose order is then the order NRPNs passed this lock); a sender off the audio thread then
      hands the queue to the output under the port holder's output lock, which is taken after
      this lock and never before it.
    - `gestureLock` (private) guards `touchedParameters`, `touchedList` and the time of the last
      incoming NRPN: the MIDI input thread opens gestures, posts values and restarts the timer
      under it, the timer ends them under it, so a begin, its values and its end reach the queues
      in this order and no restart is lost.
    - `sysexBuffer` and `incomingNrpn` belong to the MIDI input thread alone.
    - `eventLock` guards the event queue, only for one append, one swap with the taker's spare
      queue or one clear (never while taking another lock); the queue never grows past its
      capacity, so posting never allocates. The taker copies the events out of the spare under
      `takeLock`, which posters never take.
    - `lock` (re-entrant) guards the listener list and `thruQueue`; posting walks the listeners
      under it, so a listener is never removed while it is being called. The audio thread only
      tries it: its events go into a ring of their own (`audioEvents`) that any holder of
      `eventLock` moves into the queue, and it merges `thruQueue` only when it gets `lock` at
      once. Listeners never run on the audio thread: for its posts the port holder's sender
      thread triggers this link's update, which tells them on the message thread (a listener's
      own trigger would post a message, which allocates). The MIDI input thread holds it
      to drop the old notes it meets and append one; the queue is a fixed ring of
      `thruQueueCapacity` notes, so neither allocates and each note costs the same however many
      wait.
    - The `HandlerComp` queues and the port holder's open output guard themselves.
    - `initialise` opens the input only once the banks, tables and queues exist, and the
      destructor closes the input and stops the timer before anything is written or freed, so no
      callback meets a half-built or half-freed link. */
class MidiCntrState : public juce::MidiInputCallback,
                      public juce::Timer,
                      public ParameterTables,
                      private juce::AsyncUpdater
{
public:
    /** The bank-transfer state. The window starts a receiving transfer by setting `kind`, then
        `storeIntoBank` and `active`, and sending the first request (`sendCommand`); each awaited
        reply is stored and requests the next slot; the last posts the bank event and
        `transferFinished`, and the window clears both flags (as it does on cancel).
        Only the reply to the slot last requested is taken, and only once: repeated replies,
        other slots' dumps, and replies that arrive after the transfer finished or was cancelled
        change nothing. A reply that never comes stops the transfer until the user cancels. */
    struct BankTransfer
    {
        std::atomic<bool> active { false };          ///< each stored reply requests the next slot
        std::atomic<bool> storeIntoBank { false };   ///< slot dumps are stored into the slot their header names
        std::atomic<int> kind { -1 };                ///< 0 one program bank, 7 all four, 10 the combo bank; -1 none
        std::atomic<int> bank { 0 };                 ///< the bank an all-banks transfer is in
        std::atomic<int> program { 0 };
        std::atomic<int> lastRequestBank { 0 };      ///< the two arguments of the last request sent
        std::atomic<int> lastRequestProgram { 0 };
    };

    /** Start values only; `initialise` builds the rest. */
    explicit MidiCntrState (const PlatformServices& services = PlatformServices::system());

    /** Stops the input and the timer, writes the settings file and (`saveTetraDataFile`) the
        Tetra Data file, then frees the banks and closes the ports. A link that was never set up
        writes nothing. */
    ~MidiCntrState() override;

    /** The one-time set-up: tables, settings, banks from the Tetra Data file (or the factory
        data), queues, port holder, port names, the saved ports reopened by name, the host and the
        latency settings. Runs once; later calls do nothing. */
    void initialise();

    // Events ------------------------------------------------------------------------------------

    /** Appends the packed event to the queue, then tells every listener, the last registered first,
        on the calling thread. */
    void postEvent (juce::uint64 type, int channel, int data1, int data2);
    void postEvent (StateEventType type, int channel = 0, int data1 = 0, int data2 = 0);
    /** Appends packed events in order under one hold of `eventLock`, then tells every listener once.
        On the audio thread they go through a ring of its own and nothing waits (see the notes). */
    void postEvents (const StateEvent* events, int count);

   #if ! KERVEX_CONTROL_BUILD
    /** Posts a note-off event; a note above 127 (or negative) posts nothing. */
    void postNoteOffEvent (int channel, int note);
   #endif
    /** Posts a controller event; a controller above 127 (or negative) posts nothing. */
    void postControllerEvent (int channel, int controller, int value);

    /** Asks the owner's `stateChangeNotice` to compare the state the host saves with the one it
        knows, on the message thread: every writer of that state calls this (posting an event that
        may change it does it too: not notes, bends or transfer progress). Any thread but the
        audio thread, whose events are compared once the message thread tells them. */
    void stateMayHaveChanged();
    /** Set by the owner before `initialise` and left as it is for the link's life; null for a
        link without one. */
    StateChangeNotice* stateChangeNotice = nullptr;

    /** Every queued event, oldest first; empties the queue. Message thread. */
    juce::Array<StateEvent> takeStateEvents();

    /** Adds a listener unless it is registered already (under `lock`). */
    void addListener (MidiCntrStateListener* listener);
    /** Removes a listener (under `lock`). */
    void removeListener (MidiCntrStateListener* listener);
    /** The number of registered listeners (under `lock`). */
    int getNumListeners() const;

    /** Empties the event queue while no listener is registered: what was posted while no window
        existed is stale once a window opens, which shows the state itself. With a listener
        registered the queue is left to it. Message thread (where listeners register). */
    void discardUnheardStateEvents();

    // Ports -------------------------------------------------------------------------------------

    /** Opens device `index` of the input (true) or output (false) list, closing the device open in
        that direction first; the input gets this link as its callback and is started. An index
        outside the list leaves the direction closed. */
    void openPort (bool isInput, int index);
    /** Closes the open device of that direction. */
    void closePort (bool isInput);

    // Files -------------------------------------------------------------------------------------

    /** Reads (false) or writes (true) the settings file. Reading a missing file puts the default
        block in memory and writes it; a file shorter than 400 bytes, or one that cannot be read,
        leaves the default block in memory. Writing stores the block in memory, but never over a
        file that the last reading found and could not read (it may hold the user's settings).
        Returns false when a file could not be read, a write failed or was refused, or the path
        is a folder. */
    bool loadOrSaveSettings (bool save);

    /** Reads (false) or writes (true) the port file; first pads `portNames` to three entries with
        "NONE". A missing file, or one of 2 bytes or fewer, is written from the names in memory.
        Returns false when a write failed or the path is a folder. */
    bool loadOrSavePortSettings (bool save);

    /** Writes the port file from `portNames`, each name in UTF-8 followed by its marker. */
    bool savePortSettings();

    /** The Tetra Data image of the five banks ("*" first); empty before set-up. */
    juce::MemoryBlock buildTetraDataImage() const;

    /** Writes the Tetra Data file when a bank changed since this instance loaded or last wrote it,
        or when there is no such file yet. Instances share the file, so the records this instance
        did not change since then are taken from the file as it is now, where it holds them whole:
        what another instance stored meanwhile stays (a record both changed ends as the last
        writer has it). Never writes
        over a file that this instance could not read, at set-up or now. Returns false when it
        could not write for those reasons or the write failed. */
    bool saveTetraDataFile();

    // Sending to the Tetra -----------------------------------------------------------------------

   #if KERVEX_CONTROL_BUILD
    /** One parameter value as NRPN on the layer's channel (base channel + layer, limited to 1 to
        16), sent at once. Controllers that `nrpnCache` shows the Tetra already has are left out.
        In multi mode a number of 512 or more loses its layer's voice offset. Nothing while the
        output is closed. */
    void sendNrpn (int layer, int number, int value);
   #else
    /** One parameter value as NRPN on the layer's channel (base channel + layer, limited to 1 to
        16). Controllers that `nrpnCache` shows the Tetra already has are left out. In multi mode a
        number of 512 or more loses its layer's voice offset. With delayMs above 0 the controllers
        leave delayMs after now, at the given sample rate, and all four are sent (a send at once
        may depart while it waits); otherwise at once. An NRPN that leaves before one sent earlier
        is sent whole and empties the cache. Nothing while the output is closed. */
    void sendNrpn (int layer, int number, int value, int delayMs, double sampleRate);
   #endif

    /** One parameter value for `sendNrpns`. */
    struct NrpnSend
    {
        int layer = 0, number = 0, value = 0;
    };

    /** Parameter values as NRPN, each as `sendNrpn` sends it, leaving together in this order at one
        time (delayMs after now, or at once); the cache runs on from one to the next. At most
        `nrpnBatchCapacity` of them. On the audio thread, which never waits for another, returns
        false, sending nothing, when another thread is sending an NRPN this moment. */
    bool sendNrpns (const NrpnSend* sends, int count, int delayMs);
    static constexpr int nrpnBatchCapacity = kervex::link::numLayerHostParameters;

    /** Turns the NRPN of one send into its controllers as they are added, the cache running on
        from one to the next (see `sendBuiltNrpns`). */
    class NrpnWriter
    {
    public:
        /** Adds one; false, leaving it out, once `nrpnBatchCapacity` of them are in. */
        bool add (const NrpnSend& send) noexcept;

    private:
        friend class MidiCntrState;
        NrpnWriter (juce::uint8* batch, const int (&nrpnCache)[4], bool whole, bool multiMode, int baseChannel) noexcept;

        juce::uint8* const out;
        int size = 0, added = 0;
        int cache[4];
        const bool alwaysWhole, multi;
        const int firstChannel;
    };

    /** Sends, as `sendNrpns` does, the NRPN that `build (writer)` adds to the writer, and calls it
        under the NRPN lock, so what it reads and the send are one step: no other thread's NRPN
        comes between. It is called while the output is closed too (nothing is sent then). On the
        audio thread, which never waits for another, returns false, calling nothing, when another
        thread is sending an NRPN this moment, and returns false after calling it when the send
        queue had no room for them (nothing of them is sent). */
    template <typename Build>
    bool sendBuiltNrpns (Build&& build, int delayMs)
    {
        const auto buildAndSend = [&]
        {
            const auto departure = nrpnDeparture (delayMs);
            auto writer = startNrpns (departure);
            build (writer);
            return finishNrpns (writer, departure);
        };

        if (! MIDI_PORTS_Control::isAudioThread())
        {
            const juce::ScopedLock guard (nrpnLock);
            return buildAndSend();
        }

        const juce::GenericScopedTryLock<juce::CriticalSection> guard (nrpnLock);
        return guard.isLocked() && buildAndSend();
    }

    /** A global parameter: NRPN 384 + (number & 127) on the base channel, sent at once; the next
        parameter NRPN is then sent whole. Nothing while the output is closed. */
    void sendGlobalNrpn (int number, int value);

    /** One `SysExCommand`; arguments a code does not use are ignored. Records the two arguments as
        the transfer's last request. Nothing while the output is closed. */
    void sendCommand (int code, int bank, int program);

    /** Clears `globalsReceived`, posts `globalsRequested` and asks the Tetra for its global
        parameters. */
    void requestGlobalDump();

    /** Tells the host (when notifyHost) the bank and program, then (when send) sends bank select
        and, for a program 0 to 127, the program change on the channel. */
    void sendBankAndProgram (int channel, int bank, int program, bool send, bool notifyHost);

    /** Makes a program (program mode: bank 0 to 3, number 0 to 127) or a combo (combo mode: number
        0 to 127; the bank is not used) current and loads it, then `sendBankAndProgram`. Numbers
        outside these ranges change nothing. In multi mode only the current layer of a program is
        loaded, and combo mode does nothing. */
    void selectProgram (int bank, int number, bool send, bool notifyHost);

    /** Once the editor has been opened: loads a 400-byte program or a 1024-byte combo into the edit
        buffer and posts `editBufferLoaded`. Before: sends it to the Tetra as NRPN. */
    void sendProgramOrCombo (const juce::uint8* record, int size);
    /** Layers 0 and 1 (and 2 and 3 in multi mode) of a program as NRPN. */
    void sendProgramLayers (const juce::uint8* record, int size);
    /** Voices 0 to 3 of a combo as NRPN. */
    void sendComboVoices (const juce::uint8* record, int size);

    /** One layer (0 to 3) of a 400- or 1000-byte record (block at layer × 200) or of a 1024-byte
        combo (block at layer × 256): parameters 0 to 101 and 120 to 183 as host values, in program
        mode for layer 0 also 118 and 119, queued as one waiting sound (`postSoundForHost`); for
        layer 0 the category and name bytes go into the edit buffer at once and to the Tetra, as
        NRPN, when the sound's host values are taken. Other sizes do nothing. */
    void sendAllParametersAsNrpn (int layer, const juce::uint8* record, int size);

    /** One message at once; nothing while the output is closed. */
    void sendNow (const juce::MidiMessage& message);
    /** The output port is open. */
    bool outputIsOpen() const noexcept;

    /** A note on at once; nothing for a note outside 0 to 127 or a channel outside 0 to 16
        (0 counts as 1). The velocity's low byte is limited to 127. */
    void sendNoteOn (int channel, int note, int velocity);
    /** A note off (velocity 0) at once, with the same checks. */
    void sendNoteOff (int channel, int note);

    // SysEx from the Tetra ------------------------------------------------------------------------

    /** Handles one complete message from the input. Only a Tetra message (F0 01 26, command,
        seven-bit data, F7) is taken, and a dump only at its command's length; anything else is
        ignored. */
    void handleSysex (const juce::uint8* message, int size);
    /** A 446-byte program dump (into its bank slot) or a 444-byte edit buffer dump. */
    void receiveProgramDump (const juce::uint8* message, int size);
    /** A 1177-byte combo dump (into its slot) or a 1176-byte edit buffer dump. */
    void receiveComboDump (const juce::uint8* message, int size);

    /** Puts a program record into slot `slot` of program bank `bank` (toBank: 0 to 3 and 0 to 127,
        else nothing; posts `programBankChanged`) or into the edit buffer (posts `editBufferLoaded`). */
    void storeProgram (bool toBank, int bank, int slot, const juce::uint8* record, int size);
    /** Puts a combo record into combo slot `slot` (toBank: 0 to 127, else nothing; posts
        `comboBankChanged`) or into the edit buffer as four voice blocks (posts `editBufferLoaded`). */
    void storeCombo (bool toBank, int slot, const juce::uint8* record, int size);
    /** Copies preset slot `currentPresetSlot` into the edit buffer and posts `editBufferLoaded`. */
    void recallCurrentPreset();

    // Input callback and timer ------------------------------------------------------------------

    /** Routes one message from the input port (MIDI input thread). */
    void handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message) override;
    /** A SysEx that JUCE has not finished: its bytes wait for the complete message; a SysEx that
        was being assembled from earlier messages can no longer complete and is dropped. */
    void handlePartialSysexMessage (juce::MidiInput* source, const juce::uint8* messageData,
                                    int numBytesSoFar, double timestamp) override;
    /** Notes go to `thruQueue` for the audio callback (at most `thruQueueCapacity`; a note that
        finds it full drops the older half first); controllers, pressures and pitch bend become
        host values. MIDI input thread only. */
    void queueThruToHost (const juce::MidiMessage& message);
    /** Ends every gesture that incoming NRPN opened once 1000 ms have passed since the last one;
        earlier it only waits for the rest of that time. */
    void timerCallback() override;

    // Latency ------------------------------------------------------------------------------------

    /** The milliseconds added to the send time of delayed MIDI (parameter NRPN, the clock and
        forwarded host MIDI), chosen by `delayMode` and `sampleRateCode`: up to 99 the stored delay
        of the class, 400 the USER delay (each 0 when not stored), 401 to 403 the preset's delay
        of the class (0 for a class outside 0 to 5), any other mode 0. Any thread; reads
        `sampleRateDelays` under `latencyLock`. The stored delays were limited to 0 to 1000 ms
        when the settings were read (`PluginSettingsBlock::latencyDelays`). */
    int latencyDelay() const;

    /** The sample-rate class of a rate truncated to whole hertz: 48000 gives 1, 88200 2, 96000 3,
        176400 4, 192000 5, any other rate 0. */
    static int sampleRateClassFor (double sampleRate) noexcept;

    const PlatformServices& getPlatform() const noexcept { return platform; }

    // Members ------------------------------------------------------------------------------------

    /** Pictures shared with the window (message thread). */
    QorResor resources;
    /** The port holder; exists from `initialise` on. */
    std::unique_ptr<MIDI_PORTS_Control> ports;
    /** The saved input port name, the saved output port name and a third name, always "NONE". */
    juce::StringArray portNames;

    /** Guards `stateEvents` alone, held for one append or one swap. */
    juce::CriticalSection eventLock;
    StateEventQueue stateEvents { kervex::link::stateEventQueueCapacity };
    /** What the taker swapped out of `stateEvents`, emptied outside `eventLock` (under `takeLock`). */
    StateEventQueue takenEvents { kervex::link::stateEventQueueCapacity };
    juce::CriticalSection takeLock;
    /** Events the audio thread posted that are not yet in `stateEvents`: the audio thread writes
        the ring; whoever holds `eventLock` moves them into the queue. */
    juce::AbstractFifo audioEvents { kervex::link::audioEventRingCapacity };
    std::array<StateEvent, kervex::link::audioEventRingCapacity> audioEventRing {};
    /** The audio thread posted an event that may change the state the host saves since the
        message thread last looked (see `stateMayHaveChanged`). */
    std::atomic<bool> audioPostsMayChangeState { false };

    /** Moves what the value queue holds into the two arrays (replacing their contents), in posting
        order, with each whole sound loaded for the host (see `postSoundForHost`) given as its host
        values where it was loaded, its category and name first sent to the Tetra as NRPN; a sound
        that a later load of the same layer replaced while both waited gives nothing. Any thread
        but the audio thread (it may allocate). */
    void takeHostValues (juce::Array<int>& indices, juce::Array<float>& values);

    /** The parameter-change queues; exist from `initialise` on. */
    std::unique_ptr<HandlerComp> valueQueue;
    std::unique_ptr<HandlerComp> gestureEndQueue;
    std::unique_ptr<HandlerComp> gestureBeginQueue;

    /** Host indices whose change gesture an incoming NRPN began, in the order begun. */
    juce::Array<int> touchedList;
    /** One flag per host index 0 to 799: a gesture begun by an incoming NRPN is open. */
    juce::Array<juce::uint8> touchedParameters;
    /** SysEx bytes being assembled from the input port; never longer than the longest Tetra
        message. */
    juce::Array<juce::uint8> sysexBuffer;

    /** The host's rate in whole hertz and its class; written by the audio callback and
        `prepareToPlay`, read by the parameter setter and `latencyDelay` on any thread. */
    std::atomic<double> sampleRate { kervex::link::defaultSampleRate };
    int blockSize = 0;
    /** Latency mode of delayed MIDI: 400 USER, 401 SMALL, 402 MEDIUM, 403 LARGE, or up to 99. */
    std::atomic<int> delayMode { 0 };
    /** Latency in ms for sample-rate classes 0 to 5, then the USER delay. Written on the message
        thread under `latencyLock`, which `latencyDelay` only tries (see `lastDelays`). */
    juce::Array<int> sampleRateDelays;
    juce::CriticalSection latencyLock;
    /** The delay of each slot as `latencyDelay` last read it under `latencyLock`; what it returns
        while the lock is held elsewhere. */
    mutable std::array<std::atomic<int>, PluginSettingsBlock::numRateDelays + 1> lastDelays {};
    std::atomic<int> sampleRateCode { 0 };
    bool aboutBoxShown = false;
    bool hostUsesDelayMode = false;
    /** MIDI clock to the Tetra (settings byte 7); read by the audio callback. */
    std::atomic<bool> clockEnabled { false };
    std::atomic<int> baseChannel { kervex::link::lowestChannel };
    /** The host track's MIDI is forwarded to the Tetra; on at every start. */
    std::atomic<bool> hostToPortThru { false };
    /** The input port's MIDI goes to the host (settings byte 10). */
    std::atomic<bool> portToHostThru { false };
    /** The window's "Use Loaded Data" setting. */
    bool useLoadedData = false;
    /** Set by the first main window of the instance; never cleared. */
    bool windowOpenedBefore = false;
    /** The main window's timer is sending a bank to the Tetra. */
    std::atomic<bool> transmitTimerRunning { false };
    BankTransfer transfer;
    std::atomic<int> currentPresetSlot { 0 };
    int keyboardOctave = kervex::link::defaultKeyboardOctave;
    int keyboardVelocity = kervex::link::defaultKeyboardVelocity;
    /** Channel of the mod wheel when above 0, else the base channel. */
    int keyboardChannel = 0;
    std::atomic<bool> presetOverlayShown { false };
    bool bankBrowserSwitch = false;
    /** Bank and program of each layer or voice 0 to 3 (under `dataLock`). */
    juce::Array<int> layerBank;
    juce::Array<int> layerProgram;
    std::atomic<int> currentCombo { 0 };
    std::atomic<bool> editorOpened { false };
    /** The Tetra's global parameters from its global dump (under `dataLock`). */
    juce::Array<juce::uint8> globalParameters;
    float storedScale = 1.0f;
    /** Offset of the layer shown in the editor: 0, 200, 512, 768, 1024 or 1280. */
    int layerOffset = 0;
    std::atomic<bool> multiMode { false };
    std::atomic<int> currentLayer { 0 };
    std::atomic<int> mode { tetraProgramMode };
    /** Last NRPN sent: number, channel, value MSB, value LSB; -1 when none (under `nrpnLock`). */
    int nrpnCache[4] = { -1, -1, -1, -1 };
    /** The NRPN being received: number MSB, number LSB, value MSB, value LSB. */
    juce::uint8 incomingNrpn[4] = {};
    /** Editor width / 1148, set by the main window's layout. */
    float uiScale = 1.0f;

    /** Banks A to D; exist from `initialise` on, owned by `programBankList`. */
    Bank_Program* programBanks[kervex::model::numProgramBanks] = {};
    juce::OwnedArray<Bank_Program> programBankList;
    std::unique_ptr<Bank_Combo> comboBank;
    /** Host programs, edit buffer and clipboard; the processor fills it. */
    VirBank presetBank;
    std::atomic<bool> globalsReceived { false };
    PluginSettingsBlock settingsBlock;

    /** Guards the sound data: bank bytes, preset slots and edit buffer, `globalParameters`,
        `layerBank` and `layerProgram`. Held for copies only; see the class notes. Its release
        publishes the edit buffer's layer values and the programs' and slots' names, which host
        reads take without it. */
    EditDataLock dataLock { presetBank, programBanks };

    /** Re-entrant; guards `thruQueue` and the listener list. */
    juce::CriticalSection lock;
    /** Notes from the input port waiting for the host, oldest first, stamped with the millisecond
        counter. */
    WaitingNotes thruQueue;

    /** Empties `thruQueue` (under `lock`). */
    void clearThruQueue();

private:
    /** The dump reply the last program or combo request asks for, and whether a transfer sent it. */
    struct AwaitedReply
    {
        int command = 0;              ///< requestProgramDump or requestComboDump; 0 none
        int bank = 0;                 ///< 0 for combos
        int slot = 0;
        bool forTransfer = false;     ///< sent while a receiving transfer was running
        bool answered = true;
        /** The transfer's request before this one (command 0: none). A Tetra that repeats a reply
            repeats it after the transfer has asked for the next slot, maybe after the transfer
            ended: such a repeat is the transfer's too, never a dump of its own. */
        int previousCommand = 0;
        int previousBank = 0;
        int previousSlot = 0;
    };

    /** What a slot dump is, measured against the awaited reply. */
    enum class ReplyKind
    {
        awaitedByTransfer,   ///< the reply the running transfer waits for, first arrival
        staleTransferReply,  ///< a transfer's reply that came again, or after the transfer ended
        other                ///< not a transfer's reply
    };

    void loadBanks();
    void reopenSavedPorts();
    void readLatencySettings();
   #if KERVEX_CONTROL_BUILD
    /** Takes the bytes that only the instrument build writes from the settings file as it is now. */
    void takeInstrumentOnlyBytesFromFile (const juce::File& file);
   #endif

    // Events.
    void postFromAudioThread (const StateEvent* events, int count);
    /** The message thread, triggered by the sender thread after the audio thread posted. */
    void handleAsyncUpdate() override;
    /** Moves the audio thread's events into the queue (the caller holds `eventLock`). */
    void moveAudioEventsLocked();
    /** Tells every listener (the caller holds `lock`). */
    void tellListenersLocked();

    // Sending.
    /** Under the NRPN lock: when NRPN sent now with this delay depart, and whether they then
        overtake one already queued. */
    struct NrpnDeparture
    {
        double ms = 0.0;
        bool delayed = false, overtakes = false;
    };
    NrpnDeparture nrpnDeparture (int delayMs) const;
    NrpnWriter startNrpns (const NrpnDeparture& departure) const noexcept;
    /** Sends what the writer holds. False only when the open output's queue refused it (an audio
        thread's send, queue full). */
    bool finishNrpns (const NrpnWriter& writer, const NrpnDeparture& departure);
    bool isComboMode() const noexcept { return mode == tetraComboMode; }
    /** Posts a host value limited to 0 to 1. */
    void postHostValue (int index, float value);
    void postLayerValue (int hostIndex, int position, int value);

    /** Queues a layer's sound for the host (host values 0 to 101 and 120 to 183 of the layer,
        with programOnly also 118 and 119, for layer 0 its category and name for the Tetra) as
        one entry that `takeHostValues` turns into its values: a load costs a copy of the layer's
        200 bytes, and a sound the next load of the layer replaces before it was taken is never
        expanded, so program changes arriving faster than the message thread takes their values
        cost little more than their bytes. */
    void postSoundForHost (int layer, const juce::uint8* record, int size, int start, bool programOnly);

    // Receiving.
    ReplyKind classifySlotReply (int command, int bank, int slot);
    void programTransferStep (int bank, int slot);
    void comboTransferStep (int combo);
    void decodeGlobalDump (const juce::uint8* message, int size);
    void writeEditBuffer (int offset, const juce::uint8* bytes, int count);
    void handleController (const juce::MidiMessage& message, int channel, int controller, int value);
    void handleProgramChange (int program);
    void completeIncomingNrpn (int channel);
    /** Host index 0 to 799 of an incoming NRPN number in the current mode; -1 for a number that
        names no parameter of the mode. */
    int hostIndexOfIncomingNrpn (int number, int channel) const noexcept;
    void assembleSysex (const juce::uint8* bytes, int size);

    const PlatformServices platform;
    juce::Array<MidiCntrStateListener*> listeners;
    bool initialised = false;

    // Files (message thread).
    /** The Tetra Data image of the banks as this instance loaded or last wrote them. */
    juce::MemoryBlock storedTetraData;
    /** The Tetra Data file was there at set-up but could not be read: it is never written. */
    bool tetraDataUnreadable = false;
    /** The settings file was there at the last reading but could not be read. */
    bool settingsUnreadable = false;

    juce::CriticalSection nrpnLock;
    /** The controllers of one `sendNrpns` or `sendGlobalNrpn` call (under `nrpnLock`): four of
        three bytes each. */
    juce::HeapBlock<juce::uint8> nrpnBatch { (size_t) nrpnBatchCapacity * 12 };
    /** The latest departure time (ms) of any parameter NRPN sent (under `nrpnLock`). */
    double latestNrpnDepartureMs = 0.0;

    juce::CriticalSection gestureLock;
    juce::uint32 lastIncomingNrpnMs = 0;  ///< under `gestureLock`

    /** Adds a note to `thruQueue`, first dropping the notes older than 500 ms and, when the queue
        is full, the older half; each dropped note is met once. MIDI input thread. */
    void queueNoteForHost (const juce::MidiMessage& message);

    AwaitedReply awaitedReply;            ///< under `dataLock`

    /** The latest sound loaded for the host of each layer: its 200 bytes by position, whether the
        two program-only values go with it, and the stamp its queue entry carries. The loading
        thread (MIDI input, message or a host thread, never the audio thread) writes one and then
        queues its entry; the taker reads them all once per take. `waitingSoundLock` guards them,
        held for one copy of a sound. */
    struct WaitingSound
    {
        juce::uint8 bytes[kervex::model::layerBlockSize] = {};
        bool programOnly = false;
        int stamp = 0;
    };

    juce::SpinLock waitingSoundLock;
    std::array<WaitingSound, kervex::link::numLayers> waitingSounds {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiCntrState)
};
