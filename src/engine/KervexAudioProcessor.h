#pragma once

#include "EngineConstants.h"
#include "MidiCntrState.h"
#include "PendingLayerValues.h"
#include "PlatformServices.h"
#include "StateChangeNotice.h"

#if ! KERVEX_CONTROL_BUILD
 #include "MidiClockState.h"
#endif

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>

class ArialSubstitute;

/** The processor of one plug-in instance: it owns the MIDI link, offers the 128 preset slots as the
    host's programs, saves and restores them as state, answers the 1059 host parameters and, in the
    instrument build, turns the host's transport into MIDI clock and forwards the track's MIDI.

    Threads: construction, destruction, the editor, programs and state run on the message thread
    (state may also come on a host's worker thread); `processBlock` and (usually) `setParameter` on
    an audio thread, which may differ from block to block (hosts that play on a pool of threads);
    the queue drain on the message thread. An audio callback, a bypassed block and every host
    parameter call made off the message thread never wait for another thread and allocate
    nothing, from the first block on, whatever thread the host uses:
    - each opens a `MIDI_PORTS_Control::AudioThreadScope` (none on the message thread, where a
      host that renders may wait); sends inside it only queue, and a full queue refuses them;
    - a layer value, and a parameter's text, is read on any thread without a lock: the pending
      value, else the edit buffer's as `dataLock` last published it (a host reads on its audio
      thread, and on threads of its own while JUCE's message thread holds the sound data); a
      pending value leaves its slot only once the edit buffer has published it; a program's or
      slot's name as the lock's last release published it (`PublishedNames`);
    - a host parameter set inside one only leaves its value: a layer value in `pendingLayerValues`,
      a value from 800 on in `hostValues` with its mark in `pendingHostMarks` (atomics a read finds
      at once). The next audio callback (or bypassed block) acts on them: it takes the layer values
      into the edit buffer if it gets `dataLock` without waiting, sends and announces each
      changed one once (with the newest value, whatever waited before), sends the controllers and chooses the programs. What it cannot do now (a lock held
      elsewhere, no room in the send queue) waits for a later callback; the newest value of each
      parameter always arrives. When no callback comes (a parameter flush, playback stopped), the
      setter's request has the sender thread trigger `pendingFlush`, and the message thread acts on
      them. `applyLock` makes one thread at a time the one that acts (the audio thread only tries
      it); a state restored takes it too, and forgets every value not yet sent;
    - a program or bank chosen on an audio thread (a host parameter, or a program change in the
      track's MIDI in combo mode) is loaded from the banks by the message thread, through
      `deferredSelections` (a fixed ring the callback writes, one callback at a time, and the
      message thread reads). Each is packed with the restore generation it was made in, and
      `selectionOrder` orders restores and loads: a choice made before a restore never lands
      after it;
    - a change to the state the host saves is told to the host on the message thread by
      `stateChangeNotice`, asked for by the link's posts and the window's writers; a host thread
      only marks the edit buffer bytes it set through a host parameter (one atomic bit).
    The preset slots and the edit buffer are otherwise read and written under the MIDI link's
    `dataLock`, held for the copy alone. Locks are taken in this order: `drainLock`,
    `selectionOrder.lock`, `applyLock`, then the link's. The gesture flags are used by the queue
    drain alone (message thread). The instrument's clock state belongs to the audio callback; the
    clock switch reaches it through the atomic `clockTicksSwitch`. */
class KervexAudioProcessor final : public juce::AudioProcessor,
                                   public juce::Timer,
                                   public juce::ChangeBroadcaster,
                                   public juce::ChangeListener
{
public:
    explicit KervexAudioProcessor (const PlatformServices& services = PlatformServices::system());
    ~KervexAudioProcessor() override;

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    /** Acts on the host's parameter values as a callback does, then passes the audio and MIDI on. */
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlockBypassed;

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    // Programs: the preset slots. Indices outside 0 to 127 are ignored.
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    // State: the preset bank with the current slot and the edit buffer after it; the current
    // program's state: one slot.
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    void getCurrentProgramStateInformation (juce::MemoryBlock& destData) override;
    void setCurrentProgramStateInformation (const void* data, int sizeInBytes) override;
    /** Restores a state as `setStateInformation` does, as the musician's own change (a preset
        bank file loaded): the host is told of it. */
    void loadStateAsAChange (const void* data, int sizeInBytes);

    /** Tells the host of a change to the state it saves that no host parameter told it (see
        `StateChangeNotice`), on the message thread; a host restore is not told. Declared before the
        link, so it outlives the link's input thread. */
    StateChangeNotice stateChangeNotice;

    // The host parameters, through JUCE's index-based parameter calls. Their overrides and every
    // call of that deprecated interface live in KervexAudioProcessorParameters.cpp.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    int getNumParameters() override;
    const juce::String getParameterName (int index) override;
    float getParameter (int index) override;
    const juce::String getParameterText (int index) override;
    void setParameter (int index, float newValue) override;

    const juce::String getInputChannelName (int channelIndex) const override;
    const juce::String getOutputChannelName (int channelIndex) const override;
    bool isInputChannelStereoPair (int) const override { return true; }
    bool isOutputChannelStereoPair (int) const override { return true; }
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    /** Drains the parameter-change queue that sent the message into host gestures and values. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** Never started. */
    void timerCallback() override {}

    /** The edit buffer (1000 bytes, zeros past its end) becomes the clipboard. */
    void copyProgram();
    /** The same as `copyProgram`. */
    void copyCombo();

    /** Loads the programs and banks the host chose on the audio thread since the last call, in
        the order chosen (message thread; the processor's own message does it too). */
    void loadDeferredSelections() { deferredSelections.loadAll(); }

    /** The integer value of a host parameter from 800 on (the layer parameters live in the edit
        buffer); 0 outside. */
    int getHostValue (int index) const noexcept;

    /** The one ordering point of state restores and program choices: a choice is checked
        against the restore generation and loaded under `lock`, and a restore takes it, so no
        choice made before a restore lands after it. The two functions are seams for tests that
        interleave them: when set, `choiceChecked` runs once a choice passed the check (the lock
        held), `restoreWaits` when a restore finds the lock held and is about to wait. */
    struct SelectionOrder
    {
        juce::CriticalSection lock;
        std::function<void()> choiceChecked, restoreWaits;
    };

    SelectionOrder selectionOrder;

    /** Size given to the next editor; the last editor's size while the instance lives. */
    int editorWidth = 0;
    int editorHeight = 0;

private:
    const PlatformServices platform;
    juce::SharedResourcePointer<ArialSubstitute> arialSubstitute;

    /** One flag per host parameter: a gesture begun by the queue drain is open (message thread). */
    juce::HeapBlock<juce::uint8> gestureOpen;
   #if ! KERVEX_CONTROL_BUILD
    /** The host's position as the previous block left it (audio thread). */
    juce::AudioPlayHead::CurrentPositionInfo positionInfo;
   #endif

public:
    /** The MIDI link; lives exactly as long as the processor. */
    MidiCntrState midiState;

private:
    /** Integer host values by host index; only 800 to 1058 are used. */
    std::array<std::atomic<int>, kervex::host::numParameters> hostValues;
   #if ! KERVEX_CONTROL_BUILD
    MidiClockState clockState;
    /** The clock messages of one block; room for an ordinary block's is reserved up front. */
    juce::MidiBuffer clockBuffer;
    /** The clock switch as playback last started or ended; each callback hands it to the clock. */
    std::atomic<bool> clockTicksSwitch { false };
    /** The events the host MIDI of one block announces, posted together (audio thread). */
    std::array<StateEvent, 512> hostMidiEvents {};
   #endif

    /** Layer values set on an audio thread, waiting for the edit buffer (see the class notes). */
    PendingLayerValues pendingLayerValues;
    /** One mark per host value from 800 on that an audio thread set and nobody acted on yet. */
    std::array<std::atomic<juce::uint64>, (kervex::host::numParameters - kervex::link::hostProgramIndex + 63) / 64> pendingHostMarks {};

    /** Has the message thread act on the values host threads left, when no callback did. */
    class PendingFlush final : public juce::AsyncUpdater
    {
    public:
        explicit PendingFlush (KervexAudioProcessor& o) : owner (o) {}
        ~PendingFlush() override;
        void handleAsyncUpdate() override;

    private:
        KervexAudioProcessor& owner;
    };

    /** Program and bank choices made on the audio thread, loaded on the message thread. Each is
        packed with the restore generation it was made in; one made before a restore is dropped. */
    class DeferredSelections final : public juce::AsyncUpdater
    {
    public:
        explicit DeferredSelections (KervexAudioProcessor& o) : owner (o) {}
        ~DeferredSelections() override;

        enum Kind { hostProgram = 1, hostBank = 2, comboProgramChange = 3 };

        /** The audio thread: queues a choice and asks the message thread, through the port
            holder's sender thread, to load it. A choice that finds the ring full (the message
            thread has taken none of the last 256) is dropped. */
        void add (Kind kind, int value) noexcept;
        /** Loads every queued choice in order (message thread). */
        void loadAll();
        void handleAsyncUpdate() override { loadAll(); }

    private:
        static constexpr int capacity = 256;
        KervexAudioProcessor& owner;
        juce::AbstractFifo fifo { capacity };
        std::array<juce::uint64, capacity> choices {};
    };

    DeferredSelections deferredSelections { *this };
    PendingFlush pendingFlush { *this };
    /** Counts restored states; a deferred choice made before the latest restore is dropped. */
    std::atomic<juce::uint32> restoreGeneration { 0 };
    /** Under `applyLock`: layer indices whose value the edit buffer holds and whose NRPN has yet
        to leave (`unsentLayerValuesWait` says whether any does, for a look without the lock), and
        the events of the values that leave. A set holds each index once, so one callback sends
        and announces at most one value per index: the room of `takenLayerEvents` and of an NRPN
        batch. */
    juce::CriticalSection applyLock;
    using LayerIndexSet = std::array<juce::uint64, (kervex::link::numLayerHostParameters + 63) / 64>;
    LayerIndexSet unsentLayerIndices {};
    std::atomic<bool> unsentLayerValuesWait { false };
    std::array<StateEvent, kervex::link::numLayerHostParameters> takenLayerEvents;
    static_assert (MidiCntrState::nrpnBatchCapacity <= kervex::link::numLayerHostParameters,
                   "every NRPN a batch holds has room for its event");

    /** The calling thread is inside an audio-thread scope (see the class notes). */
    bool onAudioThread() const noexcept;
    /** Some value a host thread left is still to be acted on (atomics only); a program or bank
        chosen counts only `withSelections`. */
    bool anyValuePending (bool withSelections = true) const noexcept;
    /** The marks of the program and bank in the first word of `pendingHostMarks`. */
    static constexpr juce::uint64 selectionMarks = (juce::uint64) 1 << (kervex::link::hostProgramIndex - kervex::link::hostProgramIndex)
                                                 | (juce::uint64) 1 << (kervex::link::hostBankIndex - kervex::link::hostProgramIndex);
    /** Asks the sender thread to have the message thread act on what waits (lock-free). */
    void requestPendingFlush() noexcept;
    void restoreState (const void* data, int sizeInBytes);
    /** The state as `stateChangeNotice` compares it: without the host values from 800 on. */
    void takeStateWithoutHostValues (juce::MemoryBlock& destData);
    /** Drops what was set or queued before a restore (the caller holds `drainLock`,
        `selectionOrder.lock` and `applyLock`). */
    void forgetWhatPrecedesARestore();
    /** Acts on the values host threads left (see the class notes): on an audio thread only when
        `applyLock` is free this moment, with `dataLock` and the NRPN lock only tried, and what
        must wait asks for a flush; on any other thread under `selectionOrder.lock` and
        `applyLock`. A program or bank chosen is acted on only `withSelections` (not by the
        message thread's flush: it waits for a callback or the end of playback). */
    void applyPendingValues (bool withSelections = true);
    /** The caller holds `applyLock`: the layer values, then the host values from 800 on. */
    void applyPendingLayerValues();
    void applyPendingHostValues (bool withSelections);
    /** The caller holds `applyLock` and `dataLock`: stores the values host threads left in the
        edit buffer and adds each that changed to `unsentLayerIndices`. */
    void takePendingLayerValues();
    /** The caller holds `applyLock`, `dataLock` and the NRPN lock: adds each index of
        `unsentLayerIndices`, once, with the edit buffer's value, to the NRPN being written and its
        event to `takenLayerEvents`, and marks it in `taken`; stops where the batch is full. */
    void takeUnsentLayerValues (MidiCntrState::NrpnWriter& nrpns, int& count, LayerIndexSet& taken) noexcept;
    /** Adds a layer value to the NRPN being written and its event to `takenLayerEvents` at `count`,
        and counts it; false, adding nothing, when the batch is full. */
    bool takeLayerValue (MidiCntrState::NrpnWriter& nrpns, int& count, int index, int value) noexcept;
    /** Runs `work` under `dataLock`; when `onlyTry`, only if it is free this moment. The work writes
        the edit buffer only through `storeLayerValue`. */
    template <typename Work>
    void withEditBuffer (bool onlyTry, Work&& work);
    void chooseHostProgram (int program);
    void chooseHostBank (int bank);
    void applyComboProgramChange (int program);

    void setLayerParameter (int index, float newValue);
    /** Stores a layer value in the edit buffer (the caller holds `dataLock`); true when it changed
        and is to be sent. */
    bool storeLayerValue (int index, int value);
    /** The layer value's NRPN for the Tetra; returns the index it is announced under. */
    int sendLayerValue (int index, int value);
    /** Writes the NRPN of a layer value into `nrpn` (in place: built in a register pair and
        returned, it cost a stalled reload from the stack for every value); returns the index it
        is announced under. */
    int layerNrpn (int index, int value, MidiCntrState::NrpnSend& nrpn) const noexcept;
    /** The delay of parameter NRPN: the latency delay, none in the control build. */
    int nrpnDelayMs() const;
    void setHostParameter (int index, float newValue);
    /** Sends or chooses what a host value from 800 on asks for (on an audio thread a program or
        bank goes to `deferredSelections`); false when its MIDI found no room in the send queue. */
    bool actOnHostValue (int index, int value);
    float hostScale (int index) const noexcept;
    /** The program parameter's text: its slot label and the program's name, read without waiting
        as `getProgramName` reads it. */
    juce::String programText() const;

    /** Takes the queued host values and gives them to the host, under `drainLock` (the message
        thread, or a host's thread that chose a program). */
    void drainValues();
    /** Gives each host index its queued value, as the host is told (the calling thread). */
    void applyHostValues (const juce::Array<int>& indices, const juce::Array<float>& values);
    void drainGestureBegins();
    void drainGestureEnds();

    /** What the drains take from the queues. Kept between drains and passed to the queues'
        swapping takes, so the same storage moves back and forth between a queue and its drain and
        neither side grows from nothing again. The value drain's pair is used under `drainLock`,
        the gesture drains' on the message thread. */
    juce::CriticalSection drainLock;
    juce::Array<int> drainedValueIndices;
    juce::Array<float> drainedValues;
    juce::Array<int> drainedGestureBegins;
    juce::Array<int> drainedGestureEnds;

   #if ! KERVEX_CONTROL_BUILD
    void runClock (int numSamples);
    void handleHostMidi (const juce::MidiBuffer& midi);
    void storePosition();
   #endif
    /** Adds the port queue's messages to the host's MIDI (the caller holds the link's lock), spread over
        the block by their time stamps; an empty block leaves them queued for the next. */
    void mergeThruQueue (juce::MidiBuffer& midi, int numSamples);
    /** `mergeThruQueue` under the link's lock when it is free at once (audio thread). On an audio
        thread only as many notes as the host's buffer holds without growing are merged; the rest
        wait for the next block, in order. */
    void mergeThruQueueIfFree (juce::MidiBuffer& midi, int numSamples);
    void clearOutputsWithoutInput (juce::AudioBuffer<float>& buffer);
    void updateSampleRate (double rate);
    void followClockSwitchAndEmptyPortQueue();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KervexAudioProcessor)
};
