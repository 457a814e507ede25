// The audio callback: MIDI clock from the host's transport, the host track's MIDI forwarded to the
// Tetra, the input port's notes merged into the host's MIDI output, audio passed through.
#include "KervexAudioProcessor.h"

#include <cmath>

namespace
{
using namespace kervex;
using namespace kervex::link;
} // namespace

void KervexAudioProcessor::updateSampleRate (double rate)
{
    // A host that has not told its rate reports 0: the last known rate stays, so no delay is
    // ever converted at zero samples per second.
    if (! (rate >= 1.0) || ! std::isfinite (rate))
        return;

    const double wholeHertz = std::floor (rate);

    // Both atomic: another thread may for a moment see the new rate with the old class, which
    // only picks the delay of the rate just left.
    if (wholeHertz != midiState.sampleRate)
    {
        midiState.sampleRate = wholeHertz;
        midiState.sampleRateCode = MidiCntrState::sampleRateClassFor (wholeHertz);
    }
}

void KervexAudioProcessor::followClockSwitchAndEmptyPortQueue()
{
    // Clock ticks follow the clock switch only here, at the start and end of playback.
   #if ! KERVEX_CONTROL_BUILD
    {
        const juce::ScopedLock guard (clockLock);
        clockState.sendTicks = midiState.clockEnabled;
    }
   #endif

    midiState.clearThruQueue();
}

void KervexAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    updateSampleRate (sampleRate);
    midiState.blockSize = samplesPerBlock;
    setLatencySamples (0);

    followClockSwitchAndEmptyPortQueue();
}

void KervexAudioProcessor::releaseResources()
{
    followClockSwitchAndEmptyPortQueue();
}

void KervexAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const int numSamples = buffer.getNumSamples();

    updateSampleRate (getSampleRate());
    midiState.blockSize = numSamples;

   #if ! KERVEX_CONTROL_BUILD
    runClock (numSamples);
   #endif

    {
        const juce::ScopedLock guard (midiState.lock);

       #if ! KERVEX_CONTROL_BUILD
        handleHostMidi (midi);
       #endif

        // None of the host's own MIDI goes back to the host.
        midi.clear();
        mergeThruQueue (midi, numSamples);
    }

    // Audio passes through; output channels without an input are cleared.
    for (auto channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels(); ++channel)
        buffer.clear (channel, 0, numSamples);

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

#if ! KERVEX_CONTROL_BUILD
void KervexAudioProcessor::runClock (int numSamples)
{
    const juce::ScopedLock guard (clockLock);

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

    for (const auto metadata : midi)
    {
        const auto message = metadata.getMessage();

        if (forward && ! isWithheldFromTheTetra (message))
            forwardBuffer.addEvent (metadata.data, metadata.numBytes, metadata.samplePosition);

        const int channel = message.getChannel();

        if (message.isController())
        {
            const int controller = message.getControllerNumber();

            if (controller == bankSelectMsbController || controller == bankSelectController)
                continue;

            midiState.postControllerEvent (channel, controller, message.getControllerValue());

            if (message.isAllNotesOff())
                for (int note = 0; note <= highestNote; ++note)
                    midiState.postNoteOffEvent (channel, note);
        }
        else if (message.isProgramChange())
        {
            if (midiState.mode == tetraComboMode)
                midiState.selectProgram (0, message.getProgramChangeNumber(), false, true);
        }
        else if (message.isNoteOn())
        {
            midiState.postEvent (StateEventType::noteOn, channel, message.getNoteNumber(), message.getVelocity());
        }
        else if (message.isNoteOff())
        {
            midiState.postNoteOffEvent (channel, message.getNoteNumber());
        }
        else if (message.isPitchWheel())
        {
            midiState.postEvent (StateEventType::pitchBend, channel, 0, message.getRawData()[2]);
        }
    }

    // The whole block leaves with one delay, so no forwarded message overtakes another.
    if (! forwardBuffer.isEmpty())
    {
        midiState.ports->sendBlock (forwardBuffer, platform.clock.getMillisecondCounterHiRes() + midiState.latencyDelay(),
                                    midiState.sampleRate);
        forwardBuffer.clear();
    }
}
#endif

void KervexAudioProcessor::mergeThruQueue (juce::MidiBuffer& midi, int numSamples)
{
    auto& queue = midiState.thruQueue;

    // An empty block has no position to put them at: they wait for the next block.
    if (queue.isEmpty() || numSamples <= 0)
        return;

    // The stamps are the millisecond counter cast to int, so the queue (ordered by int) may hold
    // notes from before the counter passed 2^31 after those from after it. Each stamp is measured
    // from the first one on the counter's unsigned scale, as a signed distance: the queue never
    // spans more than a few seconds, so that distance is exact.
    const auto reference = (juce::uint32) queue.getFirstEventTime();
    const auto distance = [reference] (int stamp)
    {
        const auto ahead = (juce::uint32) stamp - reference;
        return ahead < 0x80000000u ? (juce::int64) ahead : (juce::int64) ahead - 0x100000000LL;
    };

    juce::int64 oldest = 0, newest = 0;

    for (const auto metadata : queue)
    {
        oldest = juce::jmin (oldest, distance (metadata.samplePosition));
        newest = juce::jmax (newest, distance (metadata.samplePosition));
    }

    const double samplesPerMs = (double) numSamples / (double) (newest - oldest + 1);

    // Oldest first: the notes older than the first one in the queue (those from before the wrap),
    // then the rest, each part already in time order. Notes that share a position keep it.
    for (const bool beforeTheFirst : { true, false })
    {
        for (const auto metadata : queue)
        {
            const auto d = distance (metadata.samplePosition);

            if ((d < 0) != beforeTheFirst)
                continue;

            const auto position = (int) std::nearbyint ((double) (d - oldest) * samplesPerMs);
            midi.addEvent (metadata.data, metadata.numBytes, juce::jlimit (0, numSamples - 1, position));
        }
    }

    queue.clear();
}
