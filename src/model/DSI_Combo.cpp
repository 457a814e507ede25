/*
 * Builds, renames and decodes one combo record. Every decoded form ends as a fresh 1024-byte array
 * in data, after which decodeDump rebuilds name from the record, so name and bytes 184 to 199
 * agree.
 */
#include "model/DSI_Combo.h"

#include "model/DsiPackedForm.h"
#include "model/ModelConstants.h"
#include "model/NameCoding.h"

using namespace kervex::model;

DSI_Combo::DSI_Combo()
{
    data.insertMultiple (0, 0, comboRecordSize);
    data.set (tempoOffset, (juce::uint8) defaultTempo);
    // A modifiable copy, since setName cuts or pads the text it is given.
    juce::String initialName (defaultComboName);
    setName (initialName);
}

DSI_Combo::~DSI_Combo() = default;

void DSI_Combo::setName (juce::String& newName)
{
    storeRecordName (data, nameOffset, newName);
    name = newName;
}

void DSI_Combo::setName (const juce::String& newName)
{
    // Works on a copy; the Component's own name is not set.
    juce::String text (newName);
    setName (text);
}

void DSI_Combo::unpackSysExData (const juce::uint8* packed, int count)
{
    if (count != packedComboBytes)
        return;

    // Unpacked into a fresh zeroed array and swapped in, so data ends at exactly 1024 bytes
    // whatever it held before.
    juce::Array<juce::uint8> result;
    result.insertMultiple (0, 0, comboRecordSize);
    DsiPackedForm::unpack (packed, count, result.getRawDataPointer(), comboRecordSize);
    data.swapWith (result);
}

void DSI_Combo::unpackSysExData (const juce::Array<juce::uint8>& packed)
{
    unpackSysExData (packed.getRawDataPointer(), packed.size());
}

bool DSI_Combo::decodeDump (const void* bytes, int size)
{
    if (bytes == nullptr)
        return false;

    const auto* b = static_cast<const juce::uint8*> (bytes);

    // Each dump length selects where its 1171 packed bytes start; the 1024-byte case copies the
    // record as it is.
    switch (size)
    {
        case comboRecordSize:
            data = juce::Array<juce::uint8> (b, comboRecordSize);
            break;
        case comboEditBufferDumpSize:
            unpackSysExData (b + comboEditBufferDumpDataOffset, packedComboBytes);
            break;
        case comboDumpSize:
            unpackSysExData (b + comboDumpDataOffset, packedComboBytes);
            break;
        case comboSixByteHeaderDumpSize:
            unpackSysExData (b + comboSixByteHeaderDumpDataOffset, packedComboBytes);
            break;
        default:
            return false;
    }

    readNameFromData();
    return true;
}

void DSI_Combo::readNameFromData()
{
    name = readName (data.getRawDataPointer(), data.size(), nameOffset);
}
