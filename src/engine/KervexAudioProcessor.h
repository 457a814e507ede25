#pragma once

#include "EngineConstants.h"
#include "MidiCntrState.h"
#include "MidiClockState.h"
#include "PlatformServices.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

class ArialSubstitute;

/** The processor of one plug-in instance: it owns the MIDI link, offers the 128 preset slots as the
    host's programs, saves and restores them as state, answers the 1059 host parameters and, in the
    instrument build, turns the host's transport into MIDI clock and forwards the track's MIDI.

    Threads: construction, destruction, the editor, programs and state run on the message thread;
    `processBlock` and (usually) `setParameter` on the audio thread; the queue drain on the message
    thread. The preset slots and the edit buffer are read and written only under the MIDI link's
    `dataLock`, held for the copy alone. Host values are atomics. The gesture flags are used by the
    queue drain alone (message thread). `clockLock` guards the clock state and its buffer and is
    never held together with the MIDI link's `lock`. */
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
    /** The host's position as the previous block left it (audio thread). */
    juce::AudioPlayHead::CurrentPositionInfo positionInfo;

public:
    /** The MIDI link; lives exactly as long as the processor. */
    MidiCntrState midiState;

private:
    /** Integer host values by host index; only 800 to 1058 are used. */
    std::array<std::atomic<int>, kervex::host::numParameters> hostValues;
   #if ! KERVEX_CONTROL_BUILD
    MidiClockState clockState;
   #endif
    /** The clock messages of one block; room for an ordinary block's is reserved up front. */
    juce::MidiBuffer clockBuffer;
    juce::CriticalSection clockLock;
    /** The host MIDI of one block that goes to the Tetra (audio thread, under the link's `lock`). */
    juce::MidiBuffer forwardBuffer;

    void setLayerParameter (int index, float newValue);
    void setHostParameter (int index, float newValue);
    float hostScale (int index) const noexcept;
    juce::String programText() const;

    void drainValues();
    void drainGestureBegins();
    void drainGestureEnds();

    /** What the drains take from the queues (message thread). Kept between drains and passed to
        the queues' swapping takes, so the same storage moves back and forth between a queue and
        its drain and neither side grows from nothing again. */
    juce::Array<int> drainedValueIndices;
    juce::Array<float> drainedValues;
    juce::Array<int> drainedGestureBegins;
    juce::Array<int> drainedGestureEnds;

   #if ! KERVEX_CONTROL_BUILD
    void runClock (int numSamples);
    void handleHostMidi (const juce::MidiBuffer& midi);
   #endif
    void mergeThruQueue (juce::MidiBuffer& midi, int numSamples);
    void updateSampleRate (double rate);
    void followClockSwitchAndEmptyPortQueue();
    void storePosition();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KervexAudioProcessor)
};
