/*
 * Moves 16-character names between text and record bytes: a text is first cut or space-padded to
 * 16 characters, then each character becomes its own code if that lies from 20 to 159 and the
 * space code otherwise, and reading adds one character for each nonzero byte.
 */
#include "model/NameCoding.h"

#include "model/ModelConstants.h"

using namespace kervex::model;

int nameCharCode (const juce::String& text)
{
    if (text.length() != 1)
        return nameFillCode;

    const auto c = (int) text[0];
    return (c >= firstNameCode && c <= lastNameCode) ? c : nameFillCode;
}

juce::String fitName (const juce::String& text)
{
    return text.substring (0, nameLength).paddedRight (' ', nameLength);
}

void writeNameCodes (juce::uint8* dest, const juce::String& text)
{
    const auto fitted = fitName (text);

    for (int j = 0; j < nameLength; ++j)
        dest[j] = (juce::uint8) nameCharCode (juce::String::charToString (fitted[j]));
}

juce::String readName (const juce::uint8* bytes, int size, int offset)
{
    juce::String name;

    for (int j = 0; j < nameLength; ++j)
    {
        const auto position = (juce::int64) offset + j;
        if (bytes == nullptr || position < 0 || position >= size)
            continue;

        if (const auto b = bytes[position]; b != 0)
            name += juce::String::charToString ((juce::juce_wchar) b);
    }

    return name;
}

void storeRecordName (juce::Array<juce::uint8>& record, int offset, juce::String& name)
{
    name = fitName (name);
    const auto end = offset + nameLength;

    // For example, a 190-byte record with its name at offset 184 needs 200 bytes, so 10 zeros are
    // appended before the codes are written.
    if (record.size() < end)
        record.insertMultiple (record.size(), 0, end - record.size());

    writeNameCodes (record.getRawDataPointer() + offset, name);
}
