/*
 * Fills, edits and reads a Bank_Program's byte array, program p at p × 400. Every function that
 * changes the array calls written() so copies keyed on the revision look again; writers grow the
 * array with zeros up to the slot they touch.
 */
#include "model/Bank_Program.h"

#include "model/DSI_Program.h"
#include "model/ModelConstants.h"
#include "model/NameCoding.h"
#include "model/TetraData.h"

using namespace kervex::model;

Bank_Program::Bank_Program (const juce::String& bankName) : name (bankName) {}

Bank_Program::~Bank_Program() = default;

void Bank_Program::loadFromTetraData (int n, const juce::MemoryBlock& image)
{
    if (! juce::isPositiveAndBelow (n, numProgramBanks))
        return;

    // Counted before the records are read in, since they replace the bank.
    written();
    readTetraDataRecords (image, programBankOffset (n), programRecordSize, slotsPerBank, data);
}

void Bank_Program::decodeProgramDumps (const juce::uint8* bytes, int size)
{
    if (bytes == nullptr || size < programDumpSize)
        return;

    // A full bank file replaces the whole bank: the 128 dumps below rebuild it from nothing.
    if (size >= fullProgramBankFileSize && size <= fullProgramBankFileMaxSize)
    {
        written();
        // Cleared so the stores below rebuild the array from slot 0 up; the written() call above
        // counts the clear itself.
        data.clearQuick();
    }

    DSI_Program program;
    // Example: 57,088 bytes (128 × 446) give 128 dumps; 1,000 bytes give 2, and slots from 2 up
    // keep their programs. Bytes past the last whole dump are ignored.
    const int dumps = juce::jmin (size / programDumpSize, slotsPerBank);

    for (int i = 0; i < dumps; ++i)
    {
        // The size is always 446 here, so the decode takes the stored dump case, and one
        // DSI_Program is reused because each decode replaces its whole record.
        program.decodeDump (bytes + i * programDumpSize, programDumpSize);
        storeProgramInBank (*this, i, program.data);
    }
}

void Bank_Program::decodeProgramDumps (const juce::MemoryBlock& fileBytes)
{
    decodeProgramDumps (static_cast<const juce::uint8*> (fileBytes.getData()), (int) fileBytes.getSize());
}

juce::String programNameInBank (const Bank_Program& bank, int p)
{
    if (! juce::isPositiveAndBelow (p, slotsPerBank))
        return {};

    return readName (bank.data.getRawDataPointer(), bank.data.size(), p * programRecordSize + nameOffset);
}

void storeProgramInBank (Bank_Program& bank, int p, const juce::uint8* record, int recordSize)
{
    if (! juce::isPositiveAndBelow (p, slotsPerBank))
        return;

    const int start = p * programRecordSize;
    bank.written();

    if (bank.data.size() < start + programRecordSize)
        bank.data.insertMultiple (bank.data.size(), 0, start + programRecordSize - bank.data.size());

    auto* slot = bank.data.getRawDataPointer() + start;

    for (int i = 0; i < programRecordSize; ++i)
        slot[i] = (record != nullptr && i < recordSize) ? record[i] : 0;
}

void storeProgramInBank (Bank_Program& bank, int p, const juce::Array<juce::uint8>& record)
{
    storeProgramInBank (bank, p, record.getRawDataPointer(), record.size());
}

void setProgramCategoryInBank (Bank_Program& bank, int p, int category)
{
    if (! juce::isPositiveAndBelow (p, slotsPerBank))
        return;

    // Example: p = 2 needs 1200 bytes and writes byte 917; the array is grown before written() is
    // counted and the byte set.
    const int end = (p + 1) * programRecordSize;
    if (bank.data.size() < end)
        bank.data.insertMultiple (bank.data.size(), 0, end - bank.data.size());

    bank.written();
    bank.data.set (p * programRecordSize + categoryOffset, (juce::uint8) (category & 0xff));
}

void loadFactoryProgramBank (Bank_Program& bank, int n)
{
    // An empty image lacks every program, so all of them come from the factory data.
    bank.loadFromTetraData (n, {});
}
