// SysEx from the Tetra: the dispatcher, the global parameter dump, program and combo dumps into a
// bank slot or the edit buffer, and the bank transfers that request a bank one slot at a time.
// Everything here but the three store operations runs on the MIDI input thread.

#include "MidiCntrState.h"

#include "model/DsiPackedForm.h"

using namespace kervex::link;
namespace model = kervex::model;

namespace
{
/** F0 01 26, data bytes of seven bits, F7: a message from the Tetra. */
bool isTetraMessage (const juce::uint8* message, int size) noexcept
{
    // The frame is checked before any byte is indexed: a short message, a wrong first or last
    // byte, or a maker or device byte other than the Tetra's fails.
    if (message == nullptr || size < shortestTetraMessage)
        return false;

    if (message[0] != model::sysexStart || message[size - 1] != model::sysexEnd
        || message[1] != model::dsiManufacturer || message[2] != model::tetraDevice)
        return false;

    // Every byte between F0 and F7, the header included, must have no bit set outside
    // dataByteMask.
    for (int i = 1; i < size - 1; ++i)
        if ((message[i] & ~dataByteMask) != 0)
            return false;

    return true;
}

/** The length a dump of this command has; 0 for commands that are not dumps. */
int dumpSizeOf (juce::uint8 command) noexcept
{
    // Gives the full length each dump must have, so handleSysex drops a truncated or padded dump
    // before it is unpacked.
    switch (command)
    {
        case model::programDumpCommand:           return model::programDumpSize;
        case model::programEditBufferDumpCommand: return model::programEditBufferDumpSize;
        case model::comboDumpCommand:             return model::comboDumpSize;
        case model::comboEditBufferDumpCommand:   return model::comboEditBufferDumpSize;
        default:                                  return 0;
    }
}
} // namespace

void MidiCntrState::handleSysex (const juce::uint8* message, int size)
{
    // Only the Tetra's own messages count; an identity reply or another maker's message is ignored.
    if (! isTetraMessage (message, size))
        return;

    // The command is the last header byte, after F0, the maker and the device, as sendCommand
    // builds its requests.
    const auto command = message[model::dsiHeaderBytes - 1];
    const int dumpSize = dumpSizeOf (command);

    // Only dumps have their length checked; the global dump and the mode messages pass at any
    // length.
    if (dumpSize != 0 && size != dumpSize)
        return;

    switch (command)
    {
        case model::programDumpCommand:
        case model::programEditBufferDumpCommand:
            receiveProgramDump (message, size);
            break;

        case model::comboDumpCommand:
        case model::comboEditBufferDumpCommand:
            receiveComboDump (message, size);
            break;

        case globalParametersDumpCommand:
            decodeGlobalDump (message, size);
            // Set only after decoding; requestGlobalDump clears it before asking again.
            globalsReceived = true;
            postEvent (StateEventType::globalsReceived);
            break;

        case programModeMessage:
            postEvent (StateEventType::modeChanged, 0, 0, tetraProgramMode);
            break;

        case comboModeMessage:
            postEvent (StateEventType::modeChanged, 0, 0, tetraComboMode);
            break;

        default:
            break;
    }
}

void MidiCntrState::decodeGlobalDump (const juce::uint8* message, int size)
{
    // Nibble pairs lie between the four header bytes and the F7; an odd last byte has no partner.
    const int count = (size - shortestTetraMessage) / 2;

    // A message too short to hold one pair changes nothing and takes no lock.
    if (count <= 0)
        return;

    const EditDataLock::ScopedLockType guard (dataLock);

    // The list only grows: a shorter dump leaves the entries past its end as they were.
    if (globalParameters.size() < count)
        globalParameters.resize (count);

    for (int j = 0; j < count; ++j)
    {
        const auto* pair = message + model::dsiHeaderBytes + 2 * j;
        // The first byte of a pair gives the low nibble and the second the high one, so 0x0A then
        // 0x03 give 0x3A.
        globalParameters.set (j, (juce::uint8) ((pair[0] & nibbleMask) | ((pair[1] & nibbleMask) << nibbleBits)));
    }
}

void MidiCntrState::writeEditBuffer (int offset, const juce::uint8* bytes, int count)
{
    // Called under dataLock.
    auto& buffer = presetBank.editBuffer;

    // Grows the buffer with zeros up to offset + count: writing one byte at offset 10 into a
    // 4-byte buffer adds 7 zeros, so positions 4 to 9 read 0.
    if (buffer.size() < offset + count)
        buffer.insertMultiple (buffer.size(), 0, offset + count - buffer.size());

    for (int i = 0; i < count; ++i)
        buffer.set (offset + i, bytes != nullptr ? bytes[i] : 0);
}

// Sorts a slot dump into one of three kinds: the reply a running transfer waits for, a stale
// transfer reply to drop, or any other dump. It marks the awaited request answered, so each
// transfer request is acted on at most once.
MidiCntrState::ReplyKind MidiCntrState::classifySlotReply (int command, int bank, int slot)
{
    const bool running = transfer.active && transfer.storeIntoBank;
    const EditDataLock::ScopedLockType guard (dataLock);
    auto& awaited = awaitedReply;

    // sendCommand keeps the previous command only when that request was for a transfer and stores
    // 0 otherwise, so only a transfer's earlier request can make a mismatch stale.
    if (awaited.command != command || awaited.bank != bank || awaited.slot != slot)
    {
        // A repeat of the transfer's request before the last one.
        const bool previousRequest = awaited.previousCommand == command && awaited.previousBank == bank
                                      && awaited.previousSlot == slot;
        return previousRequest ? ReplyKind::staleTransferReply : ReplyKind::other;
    }

    // The request was made outside a transfer, so its reply is handled as an ordinary dump.
    if (! awaited.forTransfer)
        return ReplyKind::other;

    // A transfer's request is answered once; a second reply, or one that comes after the
    // transfer has finished or was cancelled, changes nothing.
    if (awaited.answered || ! running)
    {
        awaited.answered = true;
        return ReplyKind::staleTransferReply;
    }

    awaited.answered = true;
    return ReplyKind::awaitedByTransfer;
}

// Takes a slot dump, which names bank and slot, or an edit-buffer dump. Either one unpacks to a
// program record that ends in the edit buffer, unless storing into the bank takes the slot dump.
void MidiCntrState::receiveProgramDump (const juce::uint8* message, int size)
{
    if (message == nullptr)
        return;

    const bool slotForm = size == model::programDumpSize;

    if (! slotForm && size != model::programEditBufferDumpSize)
        return;

    juce::uint8 record[model::programRecordSize] = {};
    const int dataOffset = slotForm ? model::programDumpDataOffset : model::programEditBufferDumpDataOffset;
    // Bytes of the zeroed record past programDataBytes, if any, stay 0.
    DsiPackedForm::unpack (message + dataOffset, model::packedProgramBytes, record, model::programDataBytes);

    if (slotForm)
    {
        const int bank = message[model::dsiHeaderBytes];
        const int slot = message[model::dsiHeaderBytes + 1];
        // A bank byte above 3 names no bank: such a dump changes no bank and no selection.
        const bool bankExists = juce::isPositiveAndNotGreaterThan (bank, lastProgramBank)
                                 && programBanks[bank] != nullptr;
        const auto kind = classifySlotReply (requestProgramDump, bank, slot);

        // When storing into the bank, a slot dump goes to the bank alone and returns before the
        // edit buffer. With no transfer active, only a stale reply is dropped, so an unasked dump
        // is still stored.
        if (transfer.storeIntoBank)
        {
            // While a transfer runs only the reply it waits for is stored; every other slot
            // dump (a repeat, a late or an unasked one) is dropped.
            if (transfer.active ? kind != ReplyKind::awaitedByTransfer : kind == ReplyKind::staleTransferReply)
                return;

            // A missing bank skips the store, yet a running transfer still moves on to its next
            // request.
            if (bankExists)
            {
                const EditDataLock::ScopedLockType guard (dataLock);
                storeProgramInBank (*programBanks[bank], slot, record, model::programRecordSize);
            }

            if (transfer.active)
                programTransferStep (bank, slot);

            return;
        }

        // Outside a transfer, a late transfer reply must not change the selection or the edit
        // buffer.
        if (kind == ReplyKind::staleTransferReply)
            return;

        // The current layer's selection follows the dump only when its bank exists; the record
        // still reaches the edit buffer below.
        if (bankExists)
        {
            {
                const EditDataLock::ScopedLockType guard (dataLock);
                layerBank.set (currentLayer, bank);
                layerProgram.set (currentLayer, slot);
                storeProgramInBank (*programBanks[bank], slot, record, model::programRecordSize);
            }

            postEvent (StateEventType::programBankChanged);
        }
    }

    {
        const EditDataLock::ScopedLockType guard (dataLock);
        copyProgramData (presetBank, record, model::programRecordSize);
    }

    postEvent (StateEventType::editBufferLoaded);
}

// Reports the slot just stored and then asks for the next one. After the last slot, an all-banks
// transfer moves on to slot 0 of the next bank; any other transfer posts the bank change and the
// end. The reply to each request comes back here through receiveProgramDump.
void MidiCntrState::programTransferStep (int bank, int slot)
{
    postEvent (StateEventType::transferProgress, 0, bank, slot);

    if (slot < lastSlot)
    {
        sendCommand (requestProgramDump, bank, slot + 1);
    }
    else if (transfer.kind == transferAllProgramBanks && bank < lastProgramBank)
    {
        // transfer.bank and transfer.program change only when the bank does; a step within a bank
        // leaves them.
        transfer.bank = bank + 1;
        transfer.program = 0;
        sendCommand (requestProgramDump, bank + 1, 0);
    }
    else
    {
        postEvent (StateEventType::programBankChanged);
        postEvent (StateEventType::transferFinished);
    }
}

// Works as receiveProgramDump does, on combo records, which comboToLayers writes into the edit
// buffer.
void MidiCntrState::receiveComboDump (const juce::uint8* message, int size)
{
    if (message == nullptr)
        return;

    const bool slotForm = size == model::comboDumpSize;

    if (! slotForm && size != model::comboEditBufferDumpSize)
        return;

    juce::uint8 record[model::comboRecordSize] = {};
    const int dataOffset = slotForm ? model::comboDumpDataOffset : model::comboEditBufferDumpDataOffset;
    DsiPackedForm::unpack (message + dataOffset, model::packedComboBytes, record, model::comboRecordSize);

    if (slotForm)
    {
        // A combo dump names only its slot; bank 0 matches what sendCommand records for a combo
        // request.
        const int combo = message[model::dsiHeaderBytes];
        const auto kind = classifySlotReply (requestComboDump, 0, combo);

        if (transfer.storeIntoBank)
        {
            if (transfer.active ? kind != ReplyKind::awaitedByTransfer : kind == ReplyKind::staleTransferReply)
                return;

            if (comboBank != nullptr)
            {
                const EditDataLock::ScopedLockType guard (dataLock);
                storeComboInBank (*comboBank, combo, record, model::comboRecordSize);
            }

            if (transfer.active)
                comboTransferStep (combo);

            return;
        }

        if (kind == ReplyKind::staleTransferReply)
            return;

        {
            // Unlike a program dump, the selection changes even without a combo bank, and
            // comboBankChanged is posted either way.
            const EditDataLock::ScopedLockType guard (dataLock);
            currentCombo = combo;

            if (comboBank != nullptr)
                storeComboInBank (*comboBank, combo, record, model::comboRecordSize);
        }

        postEvent (StateEventType::comboBankChanged);
    }

    {
        const EditDataLock::ScopedLockType guard (dataLock);
        comboToLayers (presetBank, record, model::comboRecordSize);
    }

    postEvent (StateEventType::editBufferLoaded);
}

// The same request chain as programTransferStep, over the single combo bank, ending after the last
// slot.
void MidiCntrState::comboTransferStep (int combo)
{
    postEvent (StateEventType::transferProgress, 0, 0, combo);

    if (combo < lastSlot)
    {
        sendCommand (requestComboDump, 0, combo + 1);
    }
    else
    {
        postEvent (StateEventType::comboBankChanged);
        postEvent (StateEventType::transferFinished);
    }
}

// Stores on behalf of the window and the processor -------------------------------------------------

void MidiCntrState::storeProgram (bool toBank, int bank, int slot, const juce::uint8* record, int size)
{
    // A bank store checks bank and slot and leaves the edit buffer as it was; otherwise the record
    // goes into the edit buffer.
    if (toBank)
    {
        if (! juce::isPositiveAndNotGreaterThan (bank, lastProgramBank) || ! juce::isPositiveAndNotGreaterThan (slot, lastSlot)
            || programBanks[bank] == nullptr)
            return;

        {
            const EditDataLock::ScopedLockType guard (dataLock);
            storeProgramInBank (*programBanks[bank], slot, record, size);
        }

        postEvent (StateEventType::programBankChanged);
        return;
    }

    {
        const EditDataLock::ScopedLockType guard (dataLock);
        copyProgramData (presetBank, record, size);
    }

    postEvent (StateEventType::editBufferLoaded);
}

void MidiCntrState::storeCombo (bool toBank, int slot, const juce::uint8* record, int size)
{
    if (toBank)
    {
        if (! juce::isPositiveAndNotGreaterThan (slot, lastSlot) || comboBank == nullptr)
            return;

        {
            const EditDataLock::ScopedLockType guard (dataLock);
            storeComboInBank (*comboBank, slot, record, size);
        }

        postEvent (StateEventType::comboBankChanged);
        return;
    }

    {
        const EditDataLock::ScopedLockType guard (dataLock);
        comboToLayers (presetBank, record, size);
    }

    postEvent (StateEventType::editBufferLoaded);
}

// Loads the current preset slot's presetSlotSize bytes at the start of the edit buffer; a null
// slot leaves the buffer alone and posts nothing.
void MidiCntrState::recallCurrentPreset()
{
    {
        const EditDataLock::ScopedLockType guard (dataLock);
        const auto* slot = presetBank.slot (currentPresetSlot);

        if (slot == nullptr)
            return;

        writeEditBuffer (0, slot, model::presetSlotSize);
    }

    postEvent (StateEventType::editBufferLoaded);
}
