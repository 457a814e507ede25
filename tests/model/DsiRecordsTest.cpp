/*
 * Checks the packed 7-bit form of DSI records and the program and combo records built on it. Data
 * is packed in groups of up to seven bytes, each led by a byte holding the group's bit 7s, so n
 * data bytes take n + ceil(n/7) packed bytes. DSI_Program and DSI_Combo choose how to decode a
 * dump from its length alone, and they keep their data and name when a length is refused. Names
 * are read and written as 16 bytes at byte 184 through the NameCoding helpers. The helpers below
 * build packed blocks and whole dumps for these checks.
 */
#include "model/DSI_Combo.h"
#include "model/DSI_Program.h"
#include "model/DsiPackedForm.h"
#include "model/NameCoding.h"

#include "support/TestBytes.h"

#include <gtest/gtest.h>

namespace
{

// Packs every byte of data, with the available count equal to the packed count, so no zero padding
// is added.
juce::Array<juce::uint8> packed (const juce::Array<juce::uint8>& data)
{
    juce::Array<juce::uint8> out;
    DsiPackedForm::pack (data.getRawDataPointer(), data.size(), data.size(), out);
    return out;
}

/** A dump: `header` bytes, the packed data, F7. */
juce::Array<juce::uint8> dump (std::initializer_list<juce::uint8> header, const juce::Array<juce::uint8>& data)
{
    // The header length alone sets the dump size: for a 384-byte program, 4 + 439 + 1 = 444 and 6
    // + 439 + 1 = 446.
    juce::Array<juce::uint8> out (header);
    out.addArray (packed (data));
    out.add (0xF7);
    return out;
}

// Writes 16 name bytes over positions 184 to 199, so name must point to at least 16 chars; the
// literals here supply them, embedded zeros included.
juce::Array<juce::uint8> withNameBytes (juce::Array<juce::uint8> record, const char* name)
{
    for (int j = 0; j < 16; ++j)
        record.set (184 + j, (juce::uint8) name[j]);
    return record;
}
} // namespace

TEST (DsiPackedForm, PackedSizesAndGroups)
{
    struct Case { int dataBytes, packedBytes; };
    // Each size traced: 256 is 36 full groups (288) plus 4 left (5), giving 293; 384 is 54 groups
    // (432) plus 6 left (7), giving 439; 1024 is 146 groups (1168) plus 2 left (3), giving 1171; 8
    // is one group (8) plus one left (2), giving 10.
    for (auto c : { Case { 256, 293 }, Case { 384, 439 }, Case { 1024, 1171 }, Case { 7, 8 }, Case { 8, 10 } })
        EXPECT_EQ (packed (patternBytes (c.dataBytes, 1)).size(), c.packedBytes) << c.dataBytes << " data bytes";
}

TEST (DsiPackedForm, TopBitsGoFirstAndDataBytesLoseBit7)
{
    // The first group of seven has bit 7 set at indices 0, 2 and 6, so its lead byte is 1 + 4 + 64
    // = 0x45; 0x90 then gives the final group a lead byte with bit 0 only.
    juce::Array<juce::uint8> data { 0x80, 0x01, 0xFF, 0x7F, 0x00, 0x00, 0x81, 0x90, 0x05 };
    juce::Array<juce::uint8> expected { 0x45, 0x00, 0x01, 0x7F, 0x7F, 0x00, 0x00, 0x01,   // bits 0, 2, 6
                                        0x01, 0x10, 0x05 };                               // final group of two
    EXPECT_EQ (packed (data), expected);
}

TEST (DsiPackedForm, RoundTripsEveryRecordSize)
{
    for (int size : { 256, 384, 1024 })
    {
        const auto data = patternBytes (size, size);
        const auto p = packed (data);
        juce::Array<juce::uint8> back;
        // unpack writes into a buffer it is given, so back is sized and zeroed first.
        back.insertMultiple (0, 0, size);
        DsiPackedForm::unpack (p.getRawDataPointer(), p.size(), back.getRawDataPointer(), size);
        EXPECT_EQ (back, data) << size << " bytes";
    }
}

TEST (DsiPackedForm, BytesPastTheAvailableDataPackAsZero)
{
    const juce::Array<juce::uint8> data { 0xFF, 0xFF };
    juce::Array<juce::uint8> out;
    // Seven bytes are asked for with two available: the other five pack as zero, and the lead byte
    // carries only bits 0 and 1.
    DsiPackedForm::pack (data.getRawDataPointer(), 2, 7, out);
    EXPECT_EQ (out, (juce::Array<juce::uint8> { 0x03, 0x7F, 0x7F, 0, 0, 0, 0, 0 }));
}

TEST (DSI_Program, DefaultProgram)
{
    DSI_Program program;
    ASSERT_EQ (program.data.size(), 400);
    EXPECT_EQ (program.name, "----------      ");
    for (int i = 0; i < 400; ++i)
    {
        // A default program is zero except byte 101, which holds 30, and the name area 184..199,
        // which holds ten dashes then six spaces.
        const int expected = i == 101 ? 30 : (i >= 184 && i < 194) ? '-' : (i >= 194 && i < 200) ? ' ' : 0;
        EXPECT_EQ (program.data[i], expected) << "byte " << i;
    }
}

TEST (DSI_Combo, DefaultComboSetsOnlyVoiceOnesTempo)
{
    DSI_Combo combo;
    ASSERT_EQ (combo.data.size(), 1024);
    EXPECT_EQ (combo.name, "Untitled        ");
    EXPECT_EQ (combo.data[101], 30);
    EXPECT_EQ (readName (combo.data.getRawDataPointer(), 1024, 184), "Untitled        ");
    // Voices 1 to 3 are bytes 256 to 1023, 256 each, and all stay zero.
    for (int v = 1; v < 4; ++v)
        for (int i = 0; i < 256; ++i)
            EXPECT_EQ (combo.data[v * 256 + i], 0) << "voice " << v << " byte " << i;
}

TEST (DSI_Program, DecodesEveryProgramDumpFormByLengthAlone)
{
    const auto record = withNameBytes (patternBytes (384, 7), "Deep Bass One   ");
    // A bare 400-byte record: the 384 record bytes followed by 16 zeros, which is what each dump
    // form decodes to, since a dump carries only 384 bytes.
    const auto raw = [&] { auto r = record; r.insertMultiple (384, 0, 16); return r; }();

    // The header bytes are not examined, so even a block that does not start F0 decodes.
    const auto stored = dump ({ 0xF0, 0x01, 0x26, 0x02, 0x01, 0x05 }, record);
    // Lengths here are stored 6 + 439 + 1 = 446, edit buffer 4 + 439 + 1 = 444, and raw 400.
    const auto editBuffer = dump ({ 0xF0, 0x01, 0x26, 0x03 }, record);
    const auto oddHeader = dump ({ 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 }, record);

    for (const auto* bytes : { &stored, &editBuffer, &oddHeader, &raw })
    {
        DSI_Program program;
        // Shrinking the data first shows that a decode replaces all 400 bytes rather than writing
        // into what is already there.
        program.data.resize (10);
        ASSERT_TRUE (program.decodeDump (bytes->getRawDataPointer(), bytes->size())) << bytes->size() << " bytes";
        EXPECT_EQ (program.data, raw);
        EXPECT_EQ (program.name, "Deep Bass One   ");
    }
}

TEST (DSI_Program, RefusesOtherLengthsAndStaysAsItWas)
{
    const auto block = patternBytes (2000, 3);
    // Each length is one off an accepted form, or 1176, the combo edit-buffer length, which a
    // program refuses.
    for (int size : { 0, 1, 399, 401, 443, 445, 447, 1176 })
    {
        DSI_Program program;
        program.setName ("Keep Me");
        const auto before = program.data;
        EXPECT_FALSE (program.decodeDump (block.getRawDataPointer(), size)) << size << " bytes";
        EXPECT_EQ (program.data, before);
        EXPECT_EQ (program.name, "Keep Me         ");
    }
}

TEST (DSI_Program, FinalGroupOfAProgramIsUnpacked)
{
    juce::Array<juce::uint8> p;
    p.insertMultiple (0, 0, 439);
    // The 54 full groups take 432 packed bytes, so byte 432 leads the last group of six; 0x3F sets
    // bit 7 of data bytes 378 to 383 and nothing else.
    p.set (432, 0x3F);   // bit byte of the final group of six

    DSI_Program program;
    program.unpackSysExData (p);
    ASSERT_EQ (program.data.size(), 400);
    for (int i = 0; i < 400; ++i)
        EXPECT_EQ (program.data[i], (i >= 378 && i <= 383) ? 128 : 0) << "byte " << i;
}

TEST (DSI_Program, UnpacksByPackedLength)
{
    struct Case { int packedLength, recordSize; };
    // The new record size follows the packed length; 440 matches none, so the data keeps its
    // default 400 bytes.
    for (auto c : { Case { 293, 256 }, Case { 439, 400 }, Case { 1171, 1024 }, Case { 440, 400 /* unchanged */ } })
    {
        DSI_Program program;
        program.unpackSysExData (patternBytes (c.packedLength, 9));
        EXPECT_EQ (program.data.size(), c.recordSize) << c.packedLength;
    }

    DSI_Program program;
    const auto before = program.data;
    // 438 is one short of the program form and leaves the data as it was.
    program.unpackSysExData (patternBytes (438, 9));
    EXPECT_EQ (program.data, before);
}

TEST (DSI_Program, SetRawDataTakesExactly400Bytes)
{
    const auto bytes = patternBytes (401, 4);
    DSI_Program program;
    const auto before = program.data;

    // Any size other than 400 is ignored.
    program.setRawData (juce::MemoryBlock (bytes.getRawDataPointer(), 399));
    EXPECT_EQ (program.data, before);
    program.setRawData (juce::MemoryBlock (bytes.getRawDataPointer(), 401));
    EXPECT_EQ (program.data, before);

    program.setRawData (juce::MemoryBlock (bytes.getRawDataPointer(), 400));
    EXPECT_EQ (program.data, juce::Array<juce::uint8> (bytes.getRawDataPointer(), 400));
    // setRawData copies bytes only, so the name keeps its default text even though bytes 184..199
    // have changed.
    EXPECT_EQ (program.name, "----------      ");   // not rebuilt
}

TEST (DSI_Program, SetNameCodesCutsAndPads)
{
    DSI_Program program;
    juce::String text ("Lead");
    // setName takes the string by reference and rewrites it to the padded 16 characters it stored.
    program.setName (text);
    EXPECT_EQ (text, "Lead            ");
    EXPECT_EQ (program.name, text);
    const juce::uint8 expected[16] = { 'L', 'e', 'a', 'd', 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32 };
    for (int j = 0; j < 16; ++j)
        EXPECT_EQ (program.data[184 + j], expected[j]);

    juce::String longText ("ABCDEFGHIJKLMNOPQRST");
    program.setName (longText);
    EXPECT_EQ (longText, "ABCDEFGHIJKLMNOP");
    EXPECT_EQ (program.data[199], 'P');

    // Codes 233 and 19 lie outside what a name byte may hold and are written as spaces; 159 and 20
    // are kept.
    juce::String odd = juce::String::charToString ((juce::juce_wchar) 233) + juce::String::charToString ((juce::juce_wchar) 159)
                       + juce::String::charToString ((juce::juce_wchar) 19) + juce::String::charToString ((juce::juce_wchar) 20);
    program.setName (odd);
    EXPECT_EQ (program.data[184], 32);
    EXPECT_EQ (program.data[185], 159);
    EXPECT_EQ (program.data[186], 32);
    EXPECT_EQ (program.data[187], 20);
    EXPECT_EQ (program.name[0], (juce::juce_wchar) 233);   // the text keeps the character until a decode
}

TEST (DSI_Program, DecodedNameStopsAtZeroBytes)
{
    // Zero bytes in the name area are left out of the decoded name, which leaves just the six
    // letters.
    const auto raw = withNameBytes (patternBytes (400, 5), "Brass1\0\0\0\0\0\0\0\0\0\0");
    DSI_Program program;
    ASSERT_TRUE (program.decodeDump (raw.getRawDataPointer(), 400));
    EXPECT_EQ (program.name, "Brass1");
}

TEST (DSI_Program, PacksBothProgramDumpForms)
{
    auto record = patternBytes (400, 11);
    juce::Array<juce::uint8> out;

    // Stored form with bank 2 and program 77: 6 header bytes, 439 packed bytes and F7 make 446.
    packProgramDump (out, record.getRawDataPointer(), record.size(), true, 2, 77);
    ASSERT_EQ (out.size(), 446);
    EXPECT_EQ (juce::Array<juce::uint8> (out.getRawDataPointer(), 6), (juce::Array<juce::uint8> { 0xF0, 0x01, 0x26, 0x02, 2, 77 }));
    EXPECT_EQ (out.getLast(), 0xF7);

    DSI_Program program;
    ASSERT_TRUE (program.decodeDump (out.getRawDataPointer(), out.size()));
    // Only the first 384 bytes go into a dump, so bytes 384 to 399 come back as zero.
    for (int i = 0; i < 400; ++i)
        EXPECT_EQ (program.data[i], i < 384 ? record[i] : 0) << "byte " << i;

    // out is reused, and its size of 444 shows that packProgramDump replaces the array's contents;
    // with only 100 bytes given, bytes 100 to 383 pack as zero.
    packProgramDump (out, record.getRawDataPointer(), 100, false, 0, 0);
    ASSERT_EQ (out.size(), 444);
    EXPECT_EQ (juce::Array<juce::uint8> (out.getRawDataPointer(), 4), (juce::Array<juce::uint8> { 0xF0, 0x01, 0x26, 0x03 }));
    ASSERT_TRUE (program.decodeDump (out.getRawDataPointer(), out.size()));
    for (int i = 0; i < 400; ++i)
        EXPECT_EQ (program.data[i], i < 100 ? record[i] : 0) << "byte " << i;
}

TEST (DSI_Combo, DecodesEveryComboFormByLengthAlone)
{
    const auto record = withNameBytes (patternBytes (1024, 21), "Split Combo     ");
    const auto editBuffer = dump ({ 0xF0, 0x01, 0x26, 0x37 }, record);
    // Accepted combo lengths are edit buffer 4 + 1171 + 1 = 1176, stored 5 + 1171 + 1 = 1177,
    // six-byte header 1178, and raw 1024.
    const auto stored = dump ({ 0xF0, 0x01, 0x26, 0x22, 0x09 }, record);
    const auto sixByteHeader = dump ({ 1, 2, 3, 4, 5, 6 }, record);

    for (const auto* bytes : { &editBuffer, &stored, &sixByteHeader, &record })
    {
        DSI_Combo combo;
        ASSERT_TRUE (combo.decodeDump (bytes->getRawDataPointer(), bytes->size())) << bytes->size() << " bytes";
        EXPECT_EQ (combo.data, record);
        EXPECT_EQ (combo.name, "Split Combo     ");
    }

    const auto block = patternBytes (1200, 2);
    // Lengths one off those forms, and the program dump size 446, are refused, leaving the data
    // and the default name untouched.
    for (int size : { 0, 1023, 1025, 1175, 1179, 446 })
    {
        DSI_Combo combo;
        const auto before = combo.data;
        EXPECT_FALSE (combo.decodeDump (block.getRawDataPointer(), size)) << size << " bytes";
        EXPECT_EQ (combo.data, before);
        EXPECT_EQ (combo.name, "Untitled        ");
    }
}

// The final packed group of a combo carries bytes 1022 and 1023; they must survive a decode.
TEST (DSI_Combo, DecodeThenPackGivesBackTheSamePackedBytes)
{
    auto record = patternBytes (1024, 33);
    record.set (1022, 0xC5);
    record.set (1023, 0x17);
    const auto stored = dump ({ 0xF0, 0x01, 0x26, 0x22, 0x00 }, record);

    DSI_Combo combo;
    ASSERT_TRUE (combo.decodeDump (stored.getRawDataPointer(), stored.size()));
    EXPECT_EQ (combo.data[1022], 0xC5);
    EXPECT_EQ (combo.data[1023], 0x17);
    // The packed bytes start after the 5-byte stored header and run for 1171 bytes, stopping
    // before F7.
    EXPECT_EQ (packed (combo.data), juce::Array<juce::uint8> (stored.getRawDataPointer() + 5, 1171));
}

TEST (DSI_Combo, UnpackTakesOnly1171Bytes)
{
    DSI_Combo combo;
    const auto before = combo.data;
    // Only exactly 1171 packed bytes are unpacked; 1170 and the program's 439 are ignored.
    combo.unpackSysExData (patternBytes (1170, 1));
    EXPECT_EQ (combo.data, before);
    combo.unpackSysExData (patternBytes (439, 1));
    EXPECT_EQ (combo.data, before);
    combo.unpackSysExData (patternBytes (1171, 1));
    EXPECT_EQ (combo.data.size(), 1024);
    EXPECT_NE (combo.data, before);
}

TEST (NameCoding, CharCodes)
{
    struct Case { juce::String text; int code; };
    // Codes 20 through 159 map to themselves; 19, 160, empty or multi-character text and
    // characters above 255 all become 32, a space.
    for (const auto& c : { Case { "A", 65 }, Case { juce::String::charToString (0x14), 20 },
                           Case { juce::String::charToString (0x9F), 159 }, Case { juce::String::charToString (0xA0), 32 },
                           Case { juce::String::charToString (0x13), 32 }, Case { "", 32 }, Case { "AB", 32 },
                           Case { juce::String::charToString (0x20AC), 32 } })
        EXPECT_EQ (nameCharCode (c.text), c.code) << c.text;
}

TEST (NameCoding, ReadsHighBytesAndStopsAtTheBlockEnd)
{
    const juce::uint8 bytes[] = { 'N', 0xE9, 0, 'o', ' ', ' ' };
    // Zero bytes are skipped rather than ending the read, and a high byte such as 0xE9 reads back
    // as that character even though nameCharCode would write it as a space.
    EXPECT_EQ (readName (bytes, 6, 0), "N" + juce::String::charToString (0xE9) + "o  ");
    // Starting at 4 leaves two bytes before the block end.
    EXPECT_EQ (readName (bytes, 6, 4), "  ");
    EXPECT_EQ (readName (bytes, 6, 6), "");
    // A negative start reads from 0.
    EXPECT_EQ (readName (bytes, 6, -2), "N" + juce::String::charToString (0xE9) + "o  ");
}
