#pragma once

#include "HandlerComp.h"
#include "MIDI_PORTS_Control.h"
#include "MidiCntrStateListener.h"
#include "MidiLinkConstants.h"
#include "PlatformServices.h"
#include "PluginSettingsBlock.h"
#include "StateEvent.h"
#include "StateEventQueue.h"
#include "model/Bank_Combo.h"
#include "model/Bank_Program.h"
#include "model/ParameterTables.h"
#include "model/VirBank.h"
#include "widgets/QorResor.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <memory>

/** The MIDI link of one plug-in instance and the keeper of its sound state: the four program banks,
    the combo bank, the preset bank with the edit buffer, the parameter tables, the three
    parameter-change queues, the state-event queue, the port holder with the open MIDI devices, the
    port names and the settings block. It is the callback of the open MIDI input and a timer.

    The processor builds it with the platform seams, fills the preset bank, and calls `initialise`
    once on the message thread; the destructor stores the settings and the banks.

    Threads:
    - Message thread: `initialise`, the destructor, every file operation, opening and closing ports,
      the timer, taking the event queue, adding and removing listeners, the settings block.
    - MIDI input thread: `handleIncomingMidiMessage` (and the decoding it starts) posts events and
      parameter changes and sends through the port holder.
    - Audio thread: the processor's audio callback and parameter setter post events and parameter
      changes and send through the port holder.
    Guards:
    - `eventLock` guards the event queue, only for one append or one take (never while taking
      another lock); the queue never grows past its capacity, so posting never allocates.
    - `lock` (re-entrant) guards the listener list and `thruQueue`; posting walks the listeners
      under it, so a listener is never removed while it is being called. The audio callback holds
      it while it posts, so listeners may run on the audio thread.
    - The `HandlerComp` queues and the port holder's open output guard themselves.
    - `initialise` opens the input only once the banks, tables and queues exist, and the
      destructor closes the input and stops the timer before anything is written or freed, so no
      callback meets a half-built or half-freed link.
    - The banks, the edit buffer and the selection state (mode, layers, combo, channel) are shared
      by the incoming-MIDI handling and the senders; their guards belong with that code. */
class MidiCntrState : public juce::MidiInputCallback,
                      public juce::Timer,
                      public ParameterTables
{
public:
    /** The bank-transfer state, set by the main window and advanced as dumps arrive. */
    struct BankTransfer
    {
        bool active = false;          ///< each stored reply requests the next slot
        bool storeIntoBank = false;   ///< slot dumps are stored into the slot their header names
        int kind = -1;                ///< 0 one program bank, 7 all four, 10 the combo bank; -1 none
        int bank = 0;
        int program = 0;
        int lastRequestBank = 0;      ///< the two arguments of the last request sent
        int lastRequestProgram = 0;
    };

    /** Start values only; `initialise` builds the rest. */
    explicit MidiCntrState (const PlatformServices& services = PlatformServices::system());

    /** Stops the input and the timer, writes the settings file and the Tetra Data file, then frees
        the banks and closes the ports. A link that was never set up writes nothing. */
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

   #if ! KERVEX_CONTROL_BUILD
    /** Posts a note-off event; a note above 127 (or negative) posts nothing. */
    void postNoteOffEvent (int channel, int note);
    /** Posts a controller event; a controller above 127 (or negative) posts nothing. */
    void postControllerEvent (int channel, int controller, int value);
   #endif

    /** Every queued event, oldest first; empties the queue. Message thread. */
    juce::Array<StateEvent> takeStateEvents();

    /** Adds a listener unless it is registered already (under `lock`). */
    void addListener (MidiCntrStateListener* listener);
    /** Removes a listener (under `lock`). */
    void removeListener (MidiCntrStateListener* listener);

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
        leaves the default block in memory. Writing stores the block in memory. Returns false when
        a write failed or the path is a folder. */
    bool loadOrSaveSettings (bool save);

    /** Reads (false) or writes (true) the port file; first pads `portNames` to three entries with
        "NONE". A missing file, or one of 2 bytes or fewer, is written from the names in memory.
        Returns false when a write failed or the path is a folder. */
    bool loadOrSavePortSettings (bool save);

    /** Writes the port file from `portNames`, each name in UTF-8 followed by its marker. */
    bool savePortSettings();

    /** The Tetra Data image of the five banks ("*" first); empty before set-up. */
    juce::MemoryBlock buildTetraDataImage() const;

    // Input callback and timer ------------------------------------------------------------------

    void handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message) override;
    void timerCallback() override;

    const PlatformServices& getPlatform() const noexcept { return platform; }

    // Members ------------------------------------------------------------------------------------

    /** Pictures shared with the window (message thread). */
    QorResor resources;
    /** The port holder; exists from `initialise` on. */
    std::unique_ptr<MIDI_PORTS_Control> ports;
    /** The saved input port name, the saved output port name and a third name, always "NONE". */
    juce::StringArray portNames;

    /** Guards `stateEvents` alone. */
    juce::CriticalSection eventLock;
    StateEventQueue stateEvents { kervex::link::stateEventQueueCapacity };

    /** The parameter-change queues; exist from `initialise` on. */
    std::unique_ptr<HandlerComp> valueQueue;
    std::unique_ptr<HandlerComp> gestureEndQueue;
    std::unique_ptr<HandlerComp> gestureBeginQueue;

    /** Host indices whose change gesture an incoming NRPN began, in the order begun. */
    juce::Array<int> touchedList;
    /** One flag per host index 0 to 799: a gesture begun by an incoming NRPN is open. */
    juce::Array<juce::uint8> touchedParameters;
    /** SysEx bytes being assembled from the input port. */
    juce::Array<juce::uint8> sysexBuffer;

    double sampleRate = kervex::link::defaultSampleRate;
    int blockSize = 0;
    /** Latency mode of delayed MIDI: 400 USER, 401 SMALL, 402 MEDIUM, 403 LARGE, or up to 99. */
    int delayMode = 0;
    /** Latency in ms for sample-rate classes 0 to 5, then the USER delay. */
    juce::Array<int> sampleRateDelays;
    int sampleRateCode = 0;
    bool aboutBoxShown = false;
    bool hostUsesDelayMode = false;
    bool clockEnabled = false;
    int baseChannel = kervex::link::lowestChannel;
    bool hostToPortThru = false;
    BankTransfer transfer;
    int currentPresetSlot = 0;
    int keyboardOctave = kervex::link::defaultKeyboardOctave;
    int keyboardVelocity = kervex::link::defaultKeyboardVelocity;
    /** Channel of the mod wheel when above 0, else the base channel. */
    int keyboardChannel = 0;
    bool presetOverlayShown = false;
    bool bankBrowserSwitch = false;
    /** Bank and program of each layer or voice 0 to 3. */
    juce::Array<int> layerBank;
    juce::Array<int> layerProgram;
    int currentCombo = 0;
    bool editorOpened = false;
    /** The Tetra's global parameters from its global dump. */
    juce::Array<juce::uint8> globalParameters;
    float storedScale = 1.0f;
    /** Offset of the layer shown in the editor: 0, 200, 512, 768, 1024 or 1280. */
    int layerOffset = 0;
    bool multiMode = false;
    int currentLayer = 0;
    int mode = tetraProgramMode;
    /** Last NRPN sent: number, channel, value MSB, value LSB; -1 when none. */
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
    bool globalsReceived = false;
    PluginSettingsBlock settingsBlock;

    /** Re-entrant; guards `thruQueue` and the listener list. */
    juce::CriticalSection lock;
    /** Notes from the input port waiting for the host, stamped with the millisecond counter. */
    juce::MidiBuffer thruQueue;

private:
    void loadBanks();
    void reopenSavedPorts();
    void readLatencySettings();

    const PlatformServices platform;
    juce::Array<MidiCntrStateListener*> listeners;
    bool initialised = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiCntrState)
};
