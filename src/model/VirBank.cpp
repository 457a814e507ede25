/*
 * Keeps the bank's storage and copies bytes between the edit buffer, the slots, the clipboard and
 * program or combo records. All slots live in one zeroed block, slot s at s × presetSlotSize. The
 * writable `slot` overload checks the range and bumps the revision counter, and the const one only
 * checks the range. The copy functions first grow the edit buffer with ensureEditBufferSize, so
 * their raw pointer writes stay in range, and they write zero wherever the source is null or too
 * short. layersToCombo and comboToLayers convert between the layer-block stride and the wider
 * voice-block stride.
 */
#include "model/VirBank.h"

#include "model/DSI_Program.h"
#include "model/ModelConstants.h"
#include "model/NameCoding.h"

using namespace kervex::model;

namespace
{
// Only ever grows, padding with zeros at the end; existing bytes are kept and a longer buffer is
// never cut.
void ensureEditBufferSize (VirBank& presetBank, int size)
{
    if (presetBank.editBuffer.size() < size)
        presetBank.editBuffer.insertMultiple (presetBank.editBuffer.size(), 0, size - presetBank.editBuffer.size());
}
} // namespace

// The second argument zero-fills all slot bytes.
VirBank::VirBank() : slots ((size_t) presetSlotsBytes, true)
{
    editBuffer.insertMultiple (0, 0, presetSlotSize);
}

VirBank::~VirBank() = default;

juce::MemoryBlock VirBank::defaultPresetSlot()
{
    const DSI_Program program;
    juce::MemoryBlock result ((size_t) presetSlotSize, true);
    auto* bytes = static_cast<juce::uint8*> (result.getData());

    // Each block gets at most layerBlockSize bytes of the default program; if the program holds
    // fewer, the rest of each block keeps the zeros of the cleared block, as do the bytes after
    // the last block.
    for (int v = 0; v < layerBlockCount; ++v)
        for (int i = 0; i < layerBlockSize && i < program.data.size(); ++i)
            bytes[v * layerBlockSize + i] = program.data.getUnchecked (i);

    return result;
}

void VirBank::fillWithDefaults()
{
    const auto slotBytes = defaultPresetSlot();

    // The copy below writes `slots` directly rather than through `slot`, so the write has to be
    // counted here.
    slotsWritten();

    for (int s = 0; s < slotsPerBank; ++s)
        slots.copyFrom (slotBytes.getData(), s * presetSlotSize, (size_t) presetSlotSize);

    // Calling the writable `slot` here counts one more write.
    editBuffer = juce::Array<juce::uint8> (slot (0), presetSlotSize);
}

juce::uint8* VirBank::slot (int s) noexcept
{
    // An index out of range returns null and counts no write.
    if (! juce::isPositiveAndBelow (s, slotsPerBank))
        return nullptr;

    // Counted whenever a writable pointer is handed out, even if the caller only reads through it.
    slotsWritten();
    return static_cast<juce::uint8*> (slots.getData()) + s * presetSlotSize;
}

const juce::uint8* VirBank::slot (int s) const noexcept
{
    return juce::isPositiveAndBelow (s, slotsPerBank) ? static_cast<const juce::uint8*> (slots.getData()) + s * presetSlotSize
                                                      : nullptr;
}

juce::String presetNameInBank (const VirBank& presetBank, int s)
{
    // The bank is const here, so the const `slot` is used and reading a name counts no write.
    if (const auto* bytes = presetBank.slot (s))
        return readName (bytes, presetSlotSize, nameOffset);

    return {};
}

void setPresetNameInBank (VirBank& presetBank, int s, const juce::String& name)
{
    if (auto* bytes = presetBank.slot (s))
        writeNameCodes (bytes + nameOffset, name);
}

void setClipboard (VirBank& presetBank, const juce::uint8* record, int recordSize)
{
    // Cleared before the check, so a rejected record leaves the clipboard empty while
    // `clipboardFilled` keeps its old value.
    presetBank.clipboard.clearQuick();

    if (record == nullptr || recordSize < layerBlockSize)
        return;

    presetBank.clipboard.addArray (record, recordSize);
    presetBank.clipboardFilled = true;
}

void setClipboard (VirBank& presetBank, const juce::Array<juce::uint8>& record)
{
    setClipboard (presetBank, record.getRawDataPointer(), record.size());
}

juce::String recordName (const VirBank& presetBank)
{
    if (presetBank.clipboard.size() < layerBlockSize)
        return {};

    return readName (presetBank.clipboard.getRawDataPointer(), presetBank.clipboard.size(), nameOffset);
}

juce::String layerProgramName (const VirBank& presetBank, int v)
{
    if (! juce::isPositiveAndBelow (v, layerBlockCount))
        return {};

    return readName (presetBank.editBuffer.getRawDataPointer(), presetBank.editBuffer.size(), v * layerBlockSize + nameOffset);
}

juce::Array<juce::uint8> layersToCombo (const VirBank& presetBank)
{
    return layersToCombo (presetBank.editBuffer);
}

juce::Array<juce::uint8> layersToCombo (const juce::Array<juce::uint8>& buffer)
{
    juce::Array<juce::uint8> combo;
    combo.insertMultiple (0, 0, comboRecordSize);

    // Voice v starts at v × voiceBlockSize in the combo but at v × layerBlockSize in the buffer;
    // with 200-byte blocks and 256-byte voices, voice 1 byte 0 is buffer[200] copied to
    // combo[256], leaving combo bytes 200 to 255 zero.
    for (int v = 0; v < voicesPerCombo; ++v)
        for (int i = 0; i < layerBlockSize; ++i)
            combo.set (v * voiceBlockSize + i, buffer[v * layerBlockSize + i]);   // 0 past the buffer's end

    return combo;
}

void comboToLayers (VirBank& presetBank, const juce::uint8* combo, int comboSize)
{
    // Grown first, because the loop below writes through a raw pointer up to layerBlocksSize;
    // bytes after that are left as they are.
    ensureEditBufferSize (presetBank, layerBlocksSize);
    auto* buffer = presetBank.editBuffer.getRawDataPointer();

    for (int v = 0; v < voicesPerCombo; ++v)
        for (int i = 0; i < layerBlockSize; ++i)
        {
            const int from = v * voiceBlockSize + i;
            buffer[v * layerBlockSize + i] = (combo != nullptr && from < comboSize) ? combo[from] : 0;
        }
}

void comboToLayers (VirBank& presetBank, const juce::Array<juce::uint8>& combo)
{
    comboToLayers (presetBank, combo.getRawDataPointer(), combo.size());
}

void copyProgramData (VirBank& presetBank, const juce::uint8* program, int programSize)
{
    // Same reason: the raw writes below reach programRecordSize bytes.
    ensureEditBufferSize (presetBank, programRecordSize);
    auto* buffer = presetBank.editBuffer.getRawDataPointer();

    for (int i = 0; i < programRecordSize; ++i)
        buffer[i] = (program != nullptr && i < programSize) ? program[i] : 0;
}

void copyProgramData (VirBank& presetBank, const juce::Array<juce::uint8>& program)
{
    copyProgramData (presetBank, program.getRawDataPointer(), program.size());
}
