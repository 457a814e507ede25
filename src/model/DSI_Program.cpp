/*
 * Builds, renames and decodes one program record, and packs a record into a program dump.
 * decodeDump sorts its input by length and hands packed forms to unpackSysExData, then rebuilds
 * name; setRawData and unpackSysExData leave name to readNameFromData.
 */
#include "model/DSI_Program.h"

#include "model/DsiPackedForm.h"
#include "model/ModelConstants.h"
#include "model/NameCoding.h"

using namespace kervex::model;

DSI_Program::DSI_Program()
{
    data.insertMultiple (0, 0, programRecordSize);
    data.set (tempoOffset, (juce::uint8) defaultTempo);
    juce::String initialName (defaultProgramName);
    setName (initialName);
}

DSI_Program::~DSI_Program() = default;

void DSI_Program::setName (juce::String& newName)
{
    storeRecordName (data, nameOffset, newName);
    name = newName;
}

void DSI_Program::setName (const juce::String& newName)
{
    juce::String text (newName);
    setName (text);
}

void DSI_Program::setRawData (const juce::MemoryBlock& block)
{
    if (block.getSize() == (size_t) programRecordSize)
        data = juce::Array<juce::uint8> (static_cast<const juce::uint8*> (block.getData()), programRecordSize);
}

void DSI_Program::unpackSysExData (const juce::uint8* packed, int count)
{
    int recordSize = 0;

    // Example: 439 packed bytes are 54 full groups of 8 and a last group of 7, giving 384 data
    // bytes; the array is 400 long, so bytes 384 to 399 stay zero. data then has the chosen record
    // size, 256 or 1024 bytes included.
    switch (count)
    {
        case packedShortRecordBytes: recordSize = shortRecordSize; break;
        case packedProgramBytes:     recordSize = programRecordSize; break;
        case packedComboBytes:       recordSize = comboRecordSize; break;
        default:                     return;
    }

    juce::Array<juce::uint8> result;
    result.insertMultiple (0, 0, recordSize);
    DsiPackedForm::unpack (packed, count, result.getRawDataPointer(), recordSize);
    data.swapWith (result);
}

void DSI_Program::unpackSysExData (const juce::Array<juce::uint8>& packed)
{
    unpackSysExData (packed.getRawDataPointer(), packed.size());
}

bool DSI_Program::decodeDump (const void* bytes, int size)
{
    if (bytes == nullptr)
        return false;

    const auto* b = static_cast<const juce::uint8*> (bytes);

    switch (size)
    {
        case programDumpSize:
            // The stored and edit buffer dumps differ only in header length, the stored one
            // carrying bank and program, so each offset points at the same 439 packed bytes.
            unpackSysExData (b + programDumpDataOffset, packedProgramBytes);
            break;
        case programEditBufferDumpSize:
            unpackSysExData (b + programEditBufferDumpDataOffset, packedProgramBytes);
            break;
        case programRecordSize:
            data = juce::Array<juce::uint8> (b, programRecordSize);
            break;
        default:
            return false;
    }

    readNameFromData();
    return true;
}

void DSI_Program::readNameFromData()
{
    name = readName (data.getRawDataPointer(), data.size(), nameOffset);
}

void packProgramDump (juce::Array<juce::uint8>& out, const juce::uint8* record, int recordSize,
                      bool stored, int bank, int program)
{
    out.clearQuick();
    out.addArray ({ sysexStart, dsiManufacturer, tetraDevice,
                    stored ? programDumpCommand : programEditBufferDumpCommand });

    if (stored)
    {
        // Only the low 8 bits of bank and program are sent.
        out.add ((juce::uint8) (bank & 0xff));
        out.add ((juce::uint8) (program & 0xff));
    }

    // A null record packs as all zeros; the packer reads at most recordSize bytes and zero-fills
    // the rest up to the 384 data bytes.
    DsiPackedForm::pack (record, record != nullptr ? recordSize : 0, programDataBytes, out);
    out.add (sysexEnd);
}
