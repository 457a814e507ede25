// Everything that arrives on the MIDI input port (MIDI input thread), and the timer (message
// thread) that ends the gestures of the Tetra's own parameter changes.

#include "MidiCntrState.h"

using namespace kervex::link;
namespace model = kervex::model;

namespace
{
/** A channel message whose length fits its status and whose data bytes have seven bits. Anything
    else is not what it claims and is ignored. */
bool isWellFormedChannelMessage (const juce::uint8* bytes, int size) noexcept
{
    if (size != juce::MidiMessage::getMessageLengthFromFirstByte (bytes[0]))
        return false;

    for (int i = 1; i < size; ++i)
        if ((bytes[i] & ~dataByteMask) != 0)
            return false;

    return true;
}
} // namespace

void MidiCntrState::handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message)
{
    const auto* bytes = message.getRawData();
    const int size = message.getRawDataSize();

    if (bytes == nullptr || size <= 0)
        return;

    const int status = bytes[0];

    // SysEx, other system messages and the data bytes of a SysEx that arrives in pieces.
    if (status < noteOffStatus || status >= systemStatus)
    {
        assembleSysex (bytes, size);
        return;
    }

    if (! isWellFormedChannelMessage (bytes, size))
        return;

    const int kind = status & systemStatus;
    const int channel = (status & channelNibbleMask) + 1;

    switch (kind)
    {
        case noteOnStatus:
            queueThruToHost (message);
            postEvent (bytes[2] > 0 ? StateEventType::noteOn : StateEventType::noteOff, channel, bytes[1], bytes[2]);
            break;

        case noteOffStatus:
            queueThruToHost (message);
            postEvent (StateEventType::noteOff, channel, bytes[1], 0);
            break;

        case pitchBendStatus:
            queueThruToHost (message);
            postEvent (StateEventType::pitchBend, channel, 0, bytes[2]);
            break;

        case polyPressureStatus:
        case channelPressureStatus:
            queueThruToHost (message);
            break;

        case controllerStatus:
            handleController (message, channel, bytes[1], bytes[2]);
            break;

        case programChangeStatus:
            handleProgramChange (bytes[1]);
            assembleSysex (bytes, size);
            break;

        default:
            break;
    }
}

void MidiCntrState::handleController (const juce::MidiMessage& message, int channel, int controller, int value)
{
    switch (controller)
    {
        case bankSelectMsbController:
            queueThruToHost (message);
            return;

        case modWheelController:
            queueThruToHost (message);
            postEvent (StateEventType::controller, channel, modWheelController, value);
            return;

        case nrpnMsbController:    incomingNrpn[0] = (juce::uint8) value; return;
        case nrpnLsbController:    incomingNrpn[1] = (juce::uint8) value; return;
        case dataEntryMsbController: incomingNrpn[2] = (juce::uint8) value; return;

        case dataEntryLsbController:
            incomingNrpn[3] = (juce::uint8) value;
            completeIncomingNrpn (channel);
            return;

        case bankSelectController:
            if (! isComboMode())
            {
                // The Tetra has four program banks; another bank number selects nothing.
                if (value <= lastProgramBank)
                {
                    {
                        const EditDataLock::ScopedLockType guard (dataLock);
                        layerBank.set (currentLayer, value);
                    }

                    queueThruToHost (message);
                }

                return;
            }
            break;

        default:
            break;
    }

    assembleSysex (message.getRawData(), message.getRawDataSize());
}

void MidiCntrState::handleProgramChange (int program)
{
    if (isComboMode())
    {
        selectProgram (0, program, false, true);
        return;
    }

    const int layer = currentLayer;
    int bank = 0;
    {
        const EditDataLock::ScopedLockType guard (dataLock);
        layerProgram.set (layer, program);
        bank = layerBank[layer];
    }

    selectProgram (bank, program, false, true);
}

// NRPN ----------------------------------------------------------------------------------------------

int MidiCntrState::hostIndexOfIncomingNrpn (int number, int channel) const noexcept
{
    if (multiMode)
    {
        // Each layer or voice talks on its own channel with the numbers of one layer.
        const int layer = channel - baseChannel;

        if (! juce::isPositiveAndBelow (layer, numLayers) || ! juce::isPositiveAndBelow (number, model::numParameters))
            return -1;

        const int base = model::voiceOffsets[layer];
        return layer * model::layerBlockSize + nrpnToParameterIndex (base + number) - base;
    }

    if (! isComboMode())
    {
        // Program mode: layer A's numbers, then layer B's.
        if (! juce::isPositiveAndBelow (number, model::layerBOffset + model::layerBParameters))
            return -1;

        return nrpnToParameterIndex (number);
    }

    // Combo mode: the four voice blocks.
    for (int voice = 0; voice < model::voicesPerCombo; ++voice)
    {
        const int base = model::voiceOffsets[voice];

        if (number >= base && number < base + model::numParameters)
            return voice * model::layerBlockSize + nrpnToParameterIndex (number) - base;
    }

    return -1;
}

void MidiCntrState::completeIncomingNrpn (int channel)
{
    const int number = incomingNrpn[0] * nrpnHalfRange + incomingNrpn[1];

    if (number == modeGlobalNrpn)
        return;

    const int hostIndex = hostIndexOfIncomingNrpn (number, channel);

    if (! juce::isPositiveAndBelow (hostIndex, numLayerHostParameters) || maxValues.size() < model::numParameters)
        return;

    const int value = incomingNrpn[2] * nrpnHalfRange + incomingNrpn[3];

    // The begin, the value and (from the timer) the end of one gesture reach the queues in order.
    const juce::ScopedLock guard (gestureLock);
    lastIncomingNrpnMs = platform.clock.getMillisecondCounter();

    if (juce::isPositiveAndBelow (hostIndex, touchedParameters.size()) && touchedParameters.getUnchecked (hostIndex) == 0)
    {
        touchedParameters.set (hostIndex, 1);
        touchedList.add (hostIndex);

        if (gestureBeginQueue != nullptr)
            gestureBeginQueue->postGestureBegin (hostIndex);
    }

    startTimer (gestureEndDelayMs);
    postLayerValue (hostIndex, hostIndex % model::layerBlockSize, value);
}

void MidiCntrState::timerCallback()
{
    const juce::ScopedLock guard (gestureLock);
    const auto elapsed = (int) (platform.clock.getMillisecondCounter() - lastIncomingNrpnMs);

    // Early (a restart from the input thread can race the callback): wait for the rest.
    if (! touchedList.isEmpty() && elapsed >= 0 && elapsed < gestureEndDelayMs)
    {
        startTimer (gestureEndDelayMs - elapsed);
        return;
    }

    stopTimer();

    for (const int index : touchedList)
    {
        touchedParameters.set (index, 0);

        if (gestureEndQueue != nullptr)
            gestureEndQueue->postGestureEnd (index);
    }

    // Emptied in place: the list keeps its storage, so the next begin on the input thread does not
    // allocate under the lock.
    touchedList.clearQuick();
}

// Port-to-host queue --------------------------------------------------------------------------------

void MidiCntrState::clearThruQueue()
{
    const juce::ScopedLock guard (lock);
    thruQueue.clear();
}

void MidiCntrState::queueThruToHost (const juce::MidiMessage& message)
{
    const auto* bytes = message.getRawData();
    const int size = message.getRawDataSize();

    if (bytes == nullptr || size < 2)
        return;

    const int kind = bytes[0] & systemStatus;
    const int data1 = bytes[1] & dataByteMask;
    const int data2 = size > 2 ? bytes[2] & dataByteMask : 0;

    switch (kind)
    {
        case noteOnStatus:
        case noteOffStatus:
            if (size >= 3)
                queueNoteForHost (message);

            return;

        case controllerStatus:
        {
            const float scale = data1 != bankSelectController ? controllerScale
                              : isComboMode() ? bankScaleComboMode : bankScaleProgramMode;
            postHostValue (hostFirstControllerIndex + data1, (float) data2 / scale);
            return;
        }

        case polyPressureStatus:
            postHostValue (hostFirstPolyPressureIndex + data1, (float) data2 / controllerScale);
            return;

        case channelPressureStatus:
            postHostValue (hostChannelPressureIndex, (float) data1 / controllerScale);
            return;

        case pitchBendStatus:
            postHostValue (hostPitchBendIndex, (float) (data2 * nrpnHalfRange + data1) / pitchBendScale);
            return;

        default:
            return;
    }
}

void MidiCntrState::queueNoteForHost (const juce::MidiMessage& message)
{
    const auto now = platform.clock.getMillisecondCounter();
    const auto ageOf = [now] (const WaitingNotes::Note& note) { return now - note.stampMs; };

    // Only this thread adds, in arrival order, so the oldest note is first. Ages are taken on the
    // counter's unsigned scale, so they stay right when it wraps.
    const juce::ScopedLock guard (lock);

    // Nothing older than 500 ms keeps waiting for an audio callback that does not come.
    while (! thruQueue.isEmpty() && ageOf (thruQueue.oldest()) > (juce::uint32) thruQueueMaxAgeMs)
        thruQueue.dropOldest();

    // A full queue drops the older half, in whole milliseconds, so the next notes find room.
    if (thruQueue.isFull())
    {
        const int half = thruQueue.getNumEvents() / 2;
        juce::uint32 lastDropped = 0;

        for (int dropped = 0; ! thruQueue.isEmpty()
                              && (dropped < half || thruQueue.oldest().stampMs == lastDropped); ++dropped)
        {
            lastDropped = thruQueue.oldest().stampMs;
            thruQueue.dropOldest();
        }
    }

    thruQueue.add (message, now);
}

// SysEx assembly ------------------------------------------------------------------------------------

void MidiCntrState::assembleSysex (const juce::uint8* bytes, int size)
{
    if (bytes == nullptr || size <= 0)
        return;

    if (bytes[0] == model::sysexStart)
    {
        sysexBuffer.clearQuick();

        // No Tetra message is longer: it is dropped whole.
        if (size > largestTetraMessage)
            return;

        // Delivered whole: handled straight away.
        if (size > 1 && bytes[size - 1] == model::sysexEnd)
        {
            handleSysex (bytes, size);
            return;
        }

        sysexBuffer.addArray (bytes, size);
        return;
    }

    // The rest of a message that began earlier; nothing is waiting for it when the buffer is empty.
    if (sysexBuffer.isEmpty())
        return;

    if (sysexBuffer.size() + size > largestTetraMessage)
    {
        sysexBuffer.clearQuick();
        return;
    }

    sysexBuffer.addArray (bytes, size);

    if (sysexBuffer.getLast() != model::sysexEnd)
        return;

    // Complete: handled where it was assembled. Nothing handleSysex reaches comes back here on this
    // thread (listeners are only told, and requests leave through the output's own thread), so the
    // buffer is not touched until it is emptied afterwards.
    handleSysex (sysexBuffer.getRawDataPointer(), sysexBuffer.size());
    sysexBuffer.clearQuick();
}

void MidiCntrState::handlePartialSysexMessage (juce::MidiInput*, const juce::uint8*, int, double)
{
    // JUCE hands the complete message to handleIncomingMidiMessage once its F7 has arrived, so the
    // bytes so far wait there. A message being assembled from earlier pieces cannot complete
    // now that another SysEx has begun: it is dropped, never handled incomplete.
    sysexBuffer.clearQuick();
}
