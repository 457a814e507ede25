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

class ArialSubstitute;

/** The processor of one plug-in instance: it owns the MIDI link, offers the 128 preset slots as the
    host's programs, saves and restores them as state, answers the 1059 host parameters and, in the
    instrument build, turns the host's transport into MIDI clock and forwards the track's MIDI.

    Threads: construction, destruction, the editor, programs and state run on the message thread
    (state may also come on a host's worker thread); `processBlock` and (usually) `setParameter` on
    the audio thread; the queue drain on the message thread. The audio thread never waits for
    another thread and allocates nothing once `prepareToPlay` has returned:
    - every processBlock tells the port holder which thread is the audio thread; its sends there
      only queue (see `MIDI_PORTS_Control`);
    - a layer parameter set on the audio thread goes into `pendingLayerValues` (atomics, written by
      the audio thread, taken by whoever holds `dataLock`); the next audio callback takes them into
      the edit buffer if it gets `dataLock` without waiting, and sends and announces the changed
      ones; otherwise they wait for the next callback. Reads of a layer value look at
      `pendingLayerValues` first, and the state functions save them with the edit buffer;
    - a program or bank chosen on the audio thread (a host parameter, or a program change in the
      track's MIDI in combo mode) is loaded from the banks by the message thread, through
      `deferredSelections` (a fixed ring the audio thread writes and the message thread reads);
    - host values from 800 on are atomics;
    - a change to the state the host saves is told to the host on the message thread by
      `stateChangeNotice`, asked for by the link's posts and the window's writers; the audio
      thread only marks the edit buffer bytes it set through a host parameter (one atomic bit).
    The preset slots and the edit buffer are otherwise read and written under the MIDI link's
    `dataLock`, held for the copy alone. A state restored on any thread drops what was waiting
    from before it (pending layer values, deferred selections, queued host values). The gesture
    flags are used by the queue drain alone (message thread). `clockLock` (instrument build) guards
    the clock state and its buffer; the message thread holds it for one flag. */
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
    juce::CriticalSection clockLock;
    /** The events the host MIDI of one block announces, posted together (audio thread). */
    std::array<StateEvent, 512> hostMidiEvents {};
   #endif

    /** Layer values set on the audio thread, waiting for the edit buffer (see the class notes). */
    PendingLayerValues pendingLayerValues;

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
    /** Counts restored states; a deferred choice made before the latest restore is dropped. */
    std::atomic<juce::uint32> restoreGeneration { 0 };
    /** Layer indices whose value the edit buffer took from `pendingLayerValues` and whose NRPN has
        yet to leave, and the values that leave as (index, value), NRPN and events: the audio
        callback's, or the thread's that ends playback (never both at once: the host stops the
        callbacks first). */
    std::array<juce::uint64, (kervex::link::numLayerHostParameters + 63) / 64> unsentLayerIndices {};
    bool anyUnsentLayerValue() const noexcept;
    std::array<std::pair<int, int>, kervex::link::numLayerHostParameters> takenLayerValues;
    std::array<StateEvent, kervex::link::numLayerHostParameters> takenLayerEvents;
    std::array<MidiCntrState::NrpnSend, kervex::link::numLayerHostParameters> takenLayerNrpns;

    bool onAudioThread() const noexcept;
    void restoreState (const void* data, int sizeInBytes);
    /** The state as `stateChangeNotice` compares it: without the host values from 800 on. */
    void takeStateWithoutHostValues (juce::MemoryBlock& destData);
    /** Drops what was set or queued before a restore (any thread). */
    void forgetWhatPrecedesARestore();
    /** The audio callback's start (and the end of playback): takes the pending layer values into
        the edit buffer, then sends and announces the changed ones. On the audio thread `dataLock`
        and the NRPN lock are only tried: while either is held elsewhere, what it guards waits for
        the next callback. */
    void applyPendingLayerValues();
    /** The first `count` of `takenLayerValues` as NRPN and events, in `takenLayerNrpns` and
        `takenLayerEvents`. */
    void packTakenLayerValues (int count);
    /** Runs `work` under `dataLock`; when `onlyTry`, only if it is free this moment. */
    template <typename Work>
    void withEditBuffer (bool onlyTry, Work&& work);
    /** Playback stopped or restarts: no thread is the audio thread, and what it left is taken in. */
    void endAudioThread();
    void chooseHostProgram (int program);
    void chooseHostBank (int bank);
    void applyComboProgramChange (int program);

    void setLayerParameter (int index, float newValue);
    /** Stores a layer value in the edit buffer (the caller holds `dataLock`); true when it changed
        and is to be sent. */
    bool storeLayerValue (int index, int value);
    /** The layer value's NRPN for the Tetra; returns the index it is announced under. */
    int sendLayerValue (int index, int value);
    /** The NRPN of a layer value, and (in `layered`) the index it is announced under. */
    MidiCntrState::NrpnSend layerNrpn (int index, int value, int& layered) const;
    /** The delay of parameter NRPN: the latency delay, none in the control build. */
    int nrpnDelayMs() const;
    void setHostParameter (int index, float newValue);
    float hostScale (int index) const noexcept;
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
    /** `mergeThruQueue` under the link's lock when it is free at once (audio thread). */
    void mergeThruQueueIfFree (juce::MidiBuffer& midi, int numSamples);
    void clearOutputsWithoutInput (juce::AudioBuffer<float>& buffer);
    void updateSampleRate (double rate);
    void followClockSwitchAndEmptyPortQueue();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KervexAudioProcessor)
};
