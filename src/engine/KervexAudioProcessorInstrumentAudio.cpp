// The instrument build's audio callback: MIDI clock from the host's transport, the host track's
// MIDI forwarded to the Tetra and shown in the window, the input port's notes merged into the
// host's MIDI output, audio passed through. The control build's callback is in src/variant.
#include "KervexAudioProcessor.h"

#include <utility>

namespace
{
using namespace kervex;
using namespace kervex::link;
} // namespace

void KervexAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const int numSamples = buffer.getNumSamples();

    // Whatever thread the host plays on, its sends only queue and nothing here waits (the message
    // thread excepted: a host that renders there may wait); see the class notes.
    const MIDI_PORTS_Control::AudioThreadScope scope { ! MIDI_PORTS_Control::isMessageThread() };
    applyPendingValues();

    updateSampleRate (getSampleRate());
    midiState.blockSize = numSamples;

    runClock (numSamples);
    handleHostMidi (midi);

    // None of the host's own MIDI goes back to the host.
    midi.clear();
    mergeThruQueueIfFree (midi, numSamples);

    clearOutputsWithoutInput (buffer);
    storePosition();
}

void KervexAudioProcessor::storePosition()
{
    // What the host does not report keeps its default; without a position everything does.
    positionInfo = {};

    auto* head = getPlayHead();
    const auto position = head != nullptr ? head->getPosition() : juce::Optional<juce::AudioPlayHead::PositionInfo>();

    if (! position.hasValue())
        return;

    if (const auto bpm = position->getBpm())
        positionInfo.bpm = *bpm;

    if (const auto ppq = position->getPpqPosition())
        positionInfo.ppqPosition = *ppq;

    if (const auto signature = position->getTimeSignature())
    {
        positionInfo.timeSigNumerator = signature->numerator;
        positionInfo.timeSigDenominator = signature->denominator;
    }

    if (const auto loop = position->getLoopPoints())
    {
        positionInfo.ppqLoopStart = loop->ppqStart;
        positionInfo.ppqLoopEnd = loop->ppqEnd;
    }

    if (const auto samples = position->getTimeInSamples())
        positionInfo.timeInSamples = *samples;

    if (const auto seconds = position->getTimeInSeconds())
        positionInfo.timeInSeconds = *seconds;

    positionInfo.isPlaying = position->getIsPlaying();
    positionInfo.isRecording = position->getIsRecording();
    positionInfo.isLooping = position->getIsLooping();
}

void KervexAudioProcessor::runClock (int numSamples)
{
    clockState.sendTicks = clockTicksSwitch.load (std::memory_order_relaxed);

    if (! midiState.outputIsOpen())
        return;

    clockState.advance (positionInfo, numSamples, midiState.sampleRate, clockBuffer);

    if (! clockBuffer.isEmpty() && midiState.clockEnabled && midiState.ports != nullptr)
        midiState.ports->sendBlock (clockBuffer,
                                    platform.clock.getMillisecondCounterHiRes() + midiState.latencyDelay(),
                                    midiState.sampleRate);

    clockBuffer.clear();
}

namespace
{
/** Controllers that carry NRPN and bank select: the editor speaks them itself, so the track's copies
    are not forwarded. */
bool isWithheldFromTheTetra (const juce::MidiMessage& message)
{
    if (message.isProgramChange())
        return true;

    if (! message.isController())
        return false;

    switch (message.getControllerNumber())
    {
        case dataEntryMsbController:
        case bankSelectController:
        case dataEntryLsbController:
        case nrpnLsbController:
        case nrpnMsbController:
            return true;
        default:
            return false;
    }
}
} // namespace

void KervexAudioProcessor::handleHostMidi (const juce::MidiBuffer& midi)
{
    if (midi.isEmpty())
        return;

    const bool forward = midiState.hostToPortThru && midiState.outputIsOpen();

    // The whole block leaves with one delay, so no forwarded message overtakes another; each goes
    // into the send queue straight from the host's buffer.
    const double startMs = forward ? platform.clock.getMillisecondCounterHiRes() + midiState.latencyDelay() : 0.0;
    const double sampleRate = midiState.sampleRate;
    const double msPerSample = sampleRate > 0.0 ? 1000.0 / sampleRate : 0.0;
    const auto forwardEvent = [&] (const juce::MidiMessageMetadata& metadata)
    {
        midiState.ports->sendBytes (metadata.data, metadata.numBytes, startMs + metadata.samplePosition * msPerSample);
    };

    // The block's events are announced together, in order, with one post.
    int collected = 0;
    const auto announce = [this, &collected] (StateEventType type, int channel, int data1, int data2)
    {
        if (collected == (int) hostMidiEvents.size())
            midiState.postEvents (hostMidiEvents.data(), std::exchange (collected, 0));

        hostMidiEvents[(size_t) collected++] = stateEvent::pack ((juce::uint64) type, channel, data1, data2);
    };

    for (const auto metadata : midi)
    {
        // SysEx is only forwarded: it is never read as a message, which would copy it to the heap.
        if (metadata.numBytes > 0 && metadata.data[0] == 0xF0)
        {
            if (forward)
                forwardEvent (metadata);

            continue;
        }

        const auto message = metadata.getMessage();

        if (forward && ! isWithheldFromTheTetra (message))
            forwardEvent (metadata);

        const int channel = message.getChannel();

        if (message.isController())
        {
            const int controller = message.getControllerNumber();

            if (controller == bankSelectMsbController || controller == bankSelectController)
                continue;

            announce (StateEventType::controller, channel, controller, message.getControllerValue());

            if (message.isAllNotesOff())
                for (int note = 0; note <= highestNote; ++note)
                    announce (StateEventType::noteOff, channel, note, 0);
        }
        else if (message.isProgramChange())
        {
            // Loading the combo copies it from the bank: on the audio thread the message thread
            // does it.
            if (onAudioThread())
                deferredSelections.add (DeferredSelections::comboProgramChange, message.getProgramChangeNumber());
            else
                applyComboProgramChange (message.getProgramChangeNumber());
        }
        else if (message.isNoteOn())
        {
            announce (StateEventType::noteOn, channel, message.getNoteNumber(), message.getVelocity());
        }
        else if (message.isNoteOff())
        {
            announce (StateEventType::noteOff, channel, message.getNoteNumber(), 0);
        }
        else if (message.isPitchWheel())
        {
            announce (StateEventType::pitchBend, channel, 0, message.getRawData()[2]);
        }
    }

    midiState.postEvents (hostMidiEvents.data(), collected);
}
