/*
 * Reads, writes and packs combo records in a Bank_Combo's byte array, slot c at c × 1024. Writers
 * first grow the array with zeros to the end of the slot they touch; the packer counts bytes past
 * the given count as zero.
 */
#include "model/Bank_Combo.h"

#include "model/DsiPackedForm.h"
#include "model/ModelConstants.h"
#include "model/NameCoding.h"
#include "model/TetraData.h"

using namespace kervex::model;

namespace
{
void growToSlotEnd (Bank_Combo& bank, int c)
{
    // Example: c = 3 gives end 4096, so a bank of 1024 bytes grows by 3072 zeros; a longer bank is
    // left as it is.
    const int end = (c + 1) * comboRecordSize;

    if (bank.data.size() < end)
        bank.data.insertMultiple (bank.data.size(), 0, end - bank.data.size());
}
} // namespace

Bank_Combo::Bank_Combo (const juce::String& bankName) : name (bankName) {}

Bank_Combo::~Bank_Combo() = default;

void Bank_Combo::loadFromTetraData (const juce::MemoryBlock& image)
{
    readTetraDataRecords (image, comboBankOffset, comboRecordSize, slotsPerBank, data);
}

juce::String comboNameInBank (const Bank_Combo& bank, int c)
{
    if (! juce::isPositiveAndBelow (c, slotsPerBank))
        return {};

    return readName (bank.data.getRawDataPointer(), bank.data.size(), c * comboRecordSize + nameOffset);
}

void storeComboInBank (Bank_Combo& bank, int c, const juce::uint8* record, int recordSize)
{
    if (! juce::isPositiveAndBelow (c, slotsPerBank))
        return;

    growToSlotEnd (bank, c);
    auto* slot = bank.data.getRawDataPointer() + c * comboRecordSize;

    // Pads with zeros past recordSize or for a null record, so no byte of an earlier combo
    // survives in the slot.
    for (int i = 0; i < comboRecordSize; ++i)
        slot[i] = (record != nullptr && i < recordSize) ? record[i] : 0;
}

void storeComboInBank (Bank_Combo& bank, int c, const juce::Array<juce::uint8>& record)
{
    storeComboInBank (bank, c, record.getRawDataPointer(), record.size());
}

void setComboCategoryInBank (Bank_Combo& bank, int c, int category)
{
    if (! juce::isPositiveAndBelow (c, slotsPerBank))
        return;

    growToSlotEnd (bank, c);
    bank.data.set (c * comboRecordSize + categoryOffset, (juce::uint8) (category & 0xff));
}

void loadFactoryCombos (Bank_Combo& bank)
{
    // An empty image lacks every combo, so all of them come from the factory data.
    bank.loadFromTetraData ({});
}

void packComboDump (juce::Array<juce::uint8>& out, const juce::uint8* bankBytes, int count, bool stored, int c)
{
    out.clearQuick();
    out.addArray ({ sysexStart, dsiManufacturer, tetraDevice, stored ? comboDumpCommand : comboEditBufferDumpCommand });

    if (stored)
        out.add ((juce::uint8) (c & 0xff));

    // Computed in 64 bits; a negative c gives a negative start, which counts as outside, so the
    // dump then packs 1024 zeros. Example: count 130,500 and c = 127 give start 130,048 and 452
    // available bytes, the remaining 572 packed as zero.
    const auto start = (juce::int64) c * comboRecordSize;
    const bool inside = bankBytes != nullptr && start >= 0 && start < count;
    const int available = inside ? (int) juce::jmin ((juce::int64) comboRecordSize, count - start) : 0;

    DsiPackedForm::pack (inside ? bankBytes + start : nullptr, available, comboRecordSize, out);
    out.add (sysexEnd);
}
