// Everything the MIDI link sends to the Tetra apart from MIDI clock and forwarded host MIDI:
// parameter NRPN with the running cache, global NRPN, the SysEx requests, bank select with program
// change, notes, and whole programs or combos.

#include "MidiCntrState.h"

using namespace kervex::link;
namespace model = kervex::model;

namespace
{
/** The channel of an NRPN or program change: 0 or less counts as 1, 16 or more as 16. */
int clampedChannel (int channel) noexcept
{
    return juce::jlimit (lowestChannel, highestChannel, channel);
}

/** The start of a layer's 200 parameters in a record of the given size; -1 for any other size. */
int layerBlockStart (int layer, int recordSize) noexcept
{
    if (recordSize == model::programRecordSize || recordSize == model::presetSlotSize)
        return layer * model::layerBlockSize;

    if (recordSize == model::comboRecordSize)
        return layer * model::voiceBlockSize;

    return -1;
}

/** A layer's waiting sound in the value queue: an entry with a negative index (-1 for layer 0,
    -2 for layer 1, ...) whose value is the sound's stamp, a whole number below
    `waitingSoundStamps` (exact in a float). */
constexpr int waitingSoundStamps = 1 << 24;

int waitingSoundIndex (int layer) noexcept { return -1 - layer; }
int waitingSoundLayer (int index) noexcept { return -1 - index; }

/** A sound's category and name: 17 bytes that go to the Tetra directly, not as host values. */
constexpr int soundNameBytes = 1 + model::nameLength;

constexpr int soundNamePosition (int i) noexcept
{
    return i == 0 ? model::categoryOffset : model::nameOffset + i - 1;
}

/** Writes one control change at `out + size` and moves `size` past it. */
void putController (juce::uint8* out, int& size, int channel, int controller, int value) noexcept
{
    out[size++] = (juce::uint8) (0xB0 | ((channel - 1) & 0x0F));
    out[size++] = (juce::uint8) (controller & dataByteMask);
    out[size++] = (juce::uint8) (value & dataByteMask);
}
} // namespace

bool MidiCntrState::outputIsOpen() const noexcept
{
    return ports != nullptr && ports->outputOpen;
}

void MidiCntrState::sendNow (const juce::MidiMessage& message)
{
    if (! outputIsOpen())
        return;

    ports->sendMessageNow (message);
}

void MidiCntrState::postHostValue (int index, float value)
{
    if (valueQueue != nullptr)
        valueQueue->postValue (index, juce::jlimit (0.0f, 1.0f, value));
}

void MidiCntrState::postLayerValue (int hostIndex, int position, int value)
{
    const int maximum = maxValues[position];
    postHostValue (hostIndex, maximum >= 1 ? (float) value / (float) maximum : 0.0f);
}

// NRPN ----------------------------------------------------------------------------------------------

#if KERVEX_CONTROL_BUILD
void MidiCntrState::sendNrpn (int layer, int number, int value)
{
    const NrpnSend one { layer, number, value };
    sendNrpns (&one, 1, 0);
}
#else
void MidiCntrState::sendNrpn (int layer, int number, int value, int delayMs, double samplesPerSecond)
{
    // The controllers leave together at one time, so the rate of the block they came in is not
    // needed to place them.
    juce::ignoreUnused (samplesPerSecond);

    const NrpnSend one { layer, number, value };
    sendNrpns (&one, 1, delayMs);
}
#endif

bool MidiCntrState::sendNrpns (const NrpnSend* sends, int count, int delayMs)
{
    if (! outputIsOpen() || sends == nullptr || count <= 0)
        return true;

    // The comparison with what the Tetra last received and the send belong together: another
    // thread's NRPN between them would take these ones' value controllers.
    return sendBuiltNrpns ([sends, count] (NrpnWriter& writer)
    {
        for (int i = 0; i < count; ++i)
            writer.add (sends[i]);
    }, delayMs);
}

// The output sends in departure order, and a delayed NRPN departs later than it is sent. A value
// controller may only be left out when the NRPN number it belongs to is certain to reach the Tetra
// just before it, and for a delayed NRPN nothing is certain: any send at once (a name byte, a
// global NRPN, another thread's parameter) made while it waits departs before it and changes the
// number the Tetra holds. So a delayed NRPN always goes whole. An NRPN sent at once uses the cache
// only when nothing queued departs after it; one that departs before an NRPN already queued
// (overtakes it) also goes whole and leaves the cache empty. The NRPNs of one send leave together,
// one after the other, as separate sends in their order would.
MidiCntrState::NrpnDeparture MidiCntrState::nrpnDeparture (int delayMs) const
{
    NrpnDeparture departure;
    departure.delayed = delayMs > 0;
    departure.ms = departure.delayed ? platform.clock.getMillisecondCounterHiRes() + delayMs
                                     : (double) platform.clock.getMillisecondCounter();
    departure.overtakes = departure.ms < latestNrpnDepartureMs;
    return departure;
}

MidiCntrState::NrpnWriter MidiCntrState::startNrpns (const NrpnDeparture& departure) const noexcept
{
    return { nrpnBatch.get(), nrpnCache, departure.delayed || departure.overtakes, multiMode, baseChannel };
}

MidiCntrState::NrpnWriter::NrpnWriter (juce::uint8* batch, const int (&nrpnCache)[4], bool whole, bool multiMode, int baseChannel) noexcept
    : out (batch), cache { nrpnCache[0], nrpnCache[1], nrpnCache[2], nrpnCache[3] },
      alwaysWhole (whole), multi (multiMode), firstChannel (baseChannel)
{
}

bool MidiCntrState::NrpnWriter::add (const NrpnSend& send) noexcept
{
    if (added == nrpnBatchCapacity)
        return false;

    ++added;
    int number = send.number;
    const int layer = send.layer;
    const int value = send.value;

    if (multi && number >= model::voiceOffsets[0] && juce::isPositiveAndBelow (layer, numLayers))
        number -= model::voiceOffsets[layer];

    const int channel = clampedChannel (layer + firstChannel);
    const int msb = value / nrpnHalfRange;
    const int lsb = value % nrpnHalfRange;

    // The members live in locals while bytes are written: a byte written through `out` may alias
    // any of them, which would have them read again after every byte.
    int length = size;

    if (! alwaysWhole && number == cache[0] && channel == cache[1])
    {
        if (msb == cache[2] && lsb == cache[3])
            return true;

        if (msb != cache[2])
            putController (out, length, channel, dataEntryMsbController, msb);

        putController (out, length, channel, dataEntryLsbController, lsb);
    }
    else
    {
        putController (out, length, channel, nrpnMsbController, number / nrpnHalfRange);
        putController (out, length, channel, nrpnLsbController, number);
        putController (out, length, channel, dataEntryMsbController, msb);
        putController (out, length, channel, dataEntryLsbController, lsb);
    }

    size = length;
    cache[0] = number;
    cache[1] = channel;
    cache[2] = msb;
    cache[3] = lsb;
    return true;
}

bool MidiCntrState::finishNrpns (const NrpnWriter& writer, const NrpnDeparture& departure)
{
    if (writer.size == 0 || ! outputIsOpen())
        return true;

    // An immediate send is stamped with the millisecond counter, as every send at once is. The port
    // holder's queue keeps the order in which NRPNs pass this lock.
    const bool sent = ports->sendBytesOrKeep (writer.out, writer.size, departure.ms);

    // The cache says what the Tetra has: a send the closed output or the full queue refused
    // changes nothing.
    if (! sent)
        return ! outputIsOpen();

    if (departure.overtakes)
    {
        for (auto& entry : nrpnCache)
            entry = -1;

        return true;
    }

    std::copy (std::begin (writer.cache), std::end (writer.cache), std::begin (nrpnCache));
    latestNrpnDepartureMs = departure.ms;
    return true;
}

void MidiCntrState::sendGlobalNrpn (int number, int value)
{
    if (! outputIsOpen())
        return;

    const int channel = clampedChannel (baseChannel);
    const juce::ScopedLock guard (nrpnLock);

    int size = 0;
    putController (nrpnBatch.get(), size, channel, nrpnMsbController, globalNrpnNumberMsb);
    putController (nrpnBatch.get(), size, channel, nrpnLsbController, number);
    putController (nrpnBatch.get(), size, channel, dataEntryMsbController, 0);
    putController (nrpnBatch.get(), size, channel, dataEntryLsbController, value);
    const auto now = (double) platform.clock.getMillisecondCounter();
    ports->sendBytes (nrpnBatch.get(), size, now);

    // It changes the number the Tetra holds, so the next parameter NRPN goes whole. An NRPN still
    // queued carries its own number (a delayed one always goes whole): departing before it, this
    // one changes nothing for it.
    for (auto& entry : nrpnCache)
        entry = -1;

    latestNrpnDepartureMs = juce::jmax (latestNrpnDepartureMs, now);
}

// SysEx requests ------------------------------------------------------------------------------------

void MidiCntrState::sendCommand (int code, int bank, int program)
{
    if (! outputIsOpen())
        return;

    transfer.lastRequestBank = bank;
    transfer.lastRequestProgram = program;

    if (code == sendMultiModeSwitch)
    {
        sendGlobalNrpn (multiModeGlobalNrpn, multiMode ? 1 : 0);
        return;
    }

    const auto bankByte = (juce::uint8) (bank & 0xFF);
    const auto programByte = (juce::uint8) (program & 0xFF);
    // The header, at most two arguments and F7.
    juce::uint8 message[model::dsiHeaderBytes + 3] = { model::sysexStart, model::dsiManufacturer, model::tetraDevice, (juce::uint8) code };
    int size = model::dsiHeaderBytes;

    switch (code)
    {
        case requestProgramDump:
            message[size++] = bankByte;
            message[size++] = programByte;
            break;

        case requestComboDump:
            message[size++] = programByte;
            break;

        case requestProgramEditBuffer:
        case requestGlobalParameters:
        case switchToProgramMode:
        case switchToComboMode:
        case requestComboEditBuffer:
            break;

        default:
            return;
    }

    message[size++] = model::sysexEnd;

    if (code == requestProgramDump || code == requestComboDump)
    {
        // Recorded before the request leaves, so its reply always finds it.
        const EditDataLock::ScopedLockType guard (dataLock);
        awaitedReply.previousCommand = awaitedReply.forTransfer ? awaitedReply.command : 0;
        awaitedReply.previousBank = awaitedReply.bank;
        awaitedReply.previousSlot = awaitedReply.slot;
        awaitedReply.command = code;
        awaitedReply.bank = code == requestProgramDump ? bankByte : 0;
        awaitedReply.slot = programByte;
        awaitedReply.forTransfer = transfer.active && transfer.storeIntoBank;
        awaitedReply.answered = false;
    }

    ports->sendSysex (message, size);
}

void MidiCntrState::requestGlobalDump()
{
    globalsReceived = false;
    postEvent (StateEventType::globalsRequested);

    const juce::uint8 request[] = { model::sysexStart, model::dsiManufacturer, model::tetraDevice,
                                    (juce::uint8) requestGlobalParameters, model::sysexEnd };

    if (ports != nullptr)
        ports->sendSysex (request, (int) sizeof (request));
}

// Programs --------------------------------------------------------------------------------------------

void MidiCntrState::sendBankAndProgram (int channel, int bank, int program, bool send, bool notifyHost)
{
    if (notifyHost)
    {
        postHostValue (hostBankIndex, (float) bank / (isComboMode() ? bankScaleComboMode : bankScaleProgramMode));
        postHostValue (hostProgramIndex, (float) program / controllerScale);
    }

    if (! send || ports == nullptr)
        return;

    ports->sendController (channel, bankSelectController, bank);

    if (juce::isPositiveAndNotGreaterThan (program, lastSlot))
        sendNow (juce::MidiMessage::programChange (clampedChannel (channel), program & dataByteMask));
}

void MidiCntrState::selectProgram (int bank, int number, bool send, bool notifyHost)
{
    if (! juce::isPositiveAndNotGreaterThan (number, lastSlot))
        return;

    if (isComboMode())
    {
        if (multiMode)
            return;

        juce::uint8 combo[model::comboRecordSize] = {};
        {
            const EditDataLock::ScopedLockType guard (dataLock);
            currentCombo = number;

            if (comboBank != nullptr)
            {
                const auto& data = comboBank->data;
                const int start = number * model::comboRecordSize;
                const int available = juce::jlimit (0, model::comboRecordSize, data.size() - start);

                if (available > 0)
                    std::memcpy (combo, data.begin() + start, (size_t) available);
            }
        }

        sendProgramOrCombo (combo, model::comboRecordSize);
        sendBankAndProgram (baseChannel, 0, number, send, notifyHost);
        return;
    }

    const int layer = currentLayer;

    if (! juce::isPositiveAndNotGreaterThan (bank, lastProgramBank) || ! juce::isPositiveAndBelow (layer, numLayers)
        || programBanks[bank] == nullptr)
        return;

    juce::uint8 program[model::programRecordSize] = {};
    {
        const EditDataLock::ScopedLockType guard (dataLock);
        layerBank.set (layer, bank);
        layerProgram.set (layer, number);

        const auto& data = programBanks[bank]->data;
        const int start = number * model::programRecordSize;
        const int available = juce::jlimit (0, model::programRecordSize, data.size() - start);

        if (available > 0)
            std::memcpy (program, data.begin() + start, (size_t) available);

        // In multi mode the program's first layer becomes the current layer only.
        if (multiMode)
            writeEditBuffer (layer * model::layerBlockSize, program, model::layerBlockSize);
    }

    if (multiMode)
        postEvent (StateEventType::editBufferLoaded);
    else
        sendProgramOrCombo (program, model::programRecordSize);

    sendBankAndProgram (layer + baseChannel, bank, number, send, notifyHost);
}

void MidiCntrState::sendProgramOrCombo (const juce::uint8* record, int size)
{
    if (size != model::programRecordSize && size != model::comboRecordSize)
        return;

    if (editorOpened)
    {
        {
            const EditDataLock::ScopedLockType guard (dataLock);

            if (size == model::programRecordSize)
                copyProgramData (presetBank, record, size);
            else
                comboToLayers (presetBank, record, size);
        }

        postEvent (StateEventType::editBufferLoaded);
        return;
    }

    if (size == model::programRecordSize)
        sendProgramLayers (record, size);
    else
        sendComboVoices (record, size);
}

void MidiCntrState::sendProgramLayers (const juce::uint8* record, int size)
{
    const int layers = multiMode ? numLayers : 2;

    for (int layer = 0; layer < layers; ++layer)
        sendAllParametersAsNrpn (layer, record, size);
}

void MidiCntrState::sendComboVoices (const juce::uint8* record, int size)
{
    for (int voice = 0; voice < model::voicesPerCombo; ++voice)
        sendAllParametersAsNrpn (voice, record, size);
}

void MidiCntrState::sendAllParametersAsNrpn (int layer, const juce::uint8* record, int size)
{
    const int start = layerBlockStart (layer, size);

    if (start < 0 || ! juce::isPositiveAndBelow (layer, numLayers) || maxValues.size() < model::numParameters)
        return;

    // The category and the name are the sound's own, which the Tetra keeps with the first layer:
    // they go straight into the edit buffer, and to the Tetra with the sound's host values, and
    // only from layer 0, so a second layer never overwrites them.
    if (layer == 0)
    {
        StateEvent events[soundNameBytes];
        {
            const EditDataLock::ScopedLockType guard (dataLock);

            for (int i = 0; i < soundNameBytes; ++i)
            {
                const int p = soundNamePosition (i);
                const auto value = (juce::uint8) (record != nullptr && start + p < size ? record[start + p] : 0);
                writeEditBuffer (p, &value, 1);
                events[i] = stateEvent::pack ((juce::uint64) StateEventType::parameterValue, 0, p, value);
            }
        }

        postEvents (events, soundNameBytes);
    }

    postSoundForHost (layer, record, size, start, layer == 0 && ! isComboMode());
}

void MidiCntrState::postSoundForHost (int layer, const juce::uint8* record, int size, int start, bool programOnly)
{
    if (valueQueue == nullptr)
        return;

    int stamp = 0;
    {
        const juce::SpinLock::ScopedLockType guard (waitingSoundLock);
        auto& sound = waitingSounds[(size_t) layer];
        const int available = record != nullptr ? juce::jlimit (0, model::layerBlockSize, size - start) : 0;

        if (available > 0)
            std::memcpy (sound.bytes, record + start, (size_t) available);

        std::fill (sound.bytes + available, sound.bytes + model::layerBlockSize, (juce::uint8) 0);
        sound.programOnly = programOnly;
        sound.stamp = stamp = (sound.stamp + 1) % waitingSoundStamps;
    }

    // Queued after the sound is in place, so a taker that finds the entry finds the sound.
    valueQueue->postValue (waitingSoundIndex (layer), (float) stamp);
}

void MidiCntrState::takeHostValues (juce::Array<int>& indices, juce::Array<float>& values)
{
    valueQueue->takeValues (indices, values);

    int first = 0;
    while (first < indices.size() && indices.getUnchecked (first) >= 0)
        ++first;

    if (first == indices.size())
        return;

    // One look at the waiting sounds: an entry whose stamp is no longer its layer's was replaced
    // by a later load whose entry comes after it, so leaving it out changes no value's last word.
    std::array<WaitingSound, numLayers> sounds;
    {
        const juce::SpinLock::ScopedLockType guard (waitingSoundLock);
        sounds = waitingSounds;
    }

    // Rebuilt in the arrays passed in, which keep their storage (the queue gets it back next time).
    const juce::Array<int> takenIndices (indices);
    const juce::Array<float> takenValues (values);
    indices.removeRange (first, indices.size() - first);
    values.removeRange (first, values.size() - first);

    const auto add = [&] (int index, int position, int byte)
    {
        const int maximum = maxValues[position];
        indices.add (index);
        values.add (juce::jlimit (0.0f, 1.0f, maximum >= 1 ? (float) byte / (float) maximum : 0.0f));
    };

    for (int i = first; i < takenIndices.size() && i < takenValues.size(); ++i)
    {
        const int index = takenIndices.getUnchecked (i);

        if (index >= 0)
        {
            indices.add (index);
            values.add (takenValues.getUnchecked (i));
            continue;
        }

        const int layer = waitingSoundLayer (index);

        if (! juce::isPositiveAndBelow (layer, numLayers) || (int) takenValues.getUnchecked (i) != sounds[(size_t) layer].stamp)
            continue;

        const auto& sound = sounds[(size_t) layer];
        const int hostBase = layer * model::layerBlockSize;

        // Layer 0's name and category leave for the Tetra just before the values that carry the rest.
        if (layer == 0)
        {
            NrpnSend sends[soundNameBytes];

            for (int n = 0; n < soundNameBytes; ++n)
                sends[n] = { 0, nrpnOrder[soundNamePosition (n)], sound.bytes[soundNamePosition (n)] };

            sendNrpns (sends, soundNameBytes, 0);
        }

        for (int p = 0; p <= lastLayerValueParameter; ++p)
            add (hostBase + p, p, sound.bytes[p]);

        for (int p = model::firstSequencerStepPosition; p < model::nameOffset; ++p)
            add (hostBase + p, p, sound.bytes[p]);

        if (sound.programOnly)
            for (int p = firstProgramOnlyParameter; p <= lastProgramOnlyParameter; ++p)
                add (p, p, sound.bytes[p]);
    }
}

// Notes -------------------------------------------------------------------------------------------------

void MidiCntrState::sendNoteOn (int channel, int note, int velocity)
{
    const int c = senderChannel (channel);

    if (c < 0 || ! juce::isPositiveAndNotGreaterThan (note, highestNote))
        return;

    const auto v = (juce::uint8) juce::jmin (highestVelocity, velocity & 0xFF);
    sendNow (juce::MidiMessage (noteOnStatus + c - 1, note, v));
}

void MidiCntrState::sendNoteOff (int channel, int note)
{
    const int c = senderChannel (channel);

    if (c < 0 || ! juce::isPositiveAndNotGreaterThan (note, highestNote))
        return;

    sendNow (juce::MidiMessage (noteOffStatus + c - 1, note, 0));
}
