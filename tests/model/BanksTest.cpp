/*
 * Tests of program and combo banks, which hold their slots in one flat byte array: 400 bytes per
 * program slot and 1024 per combo slot, so slot p starts at p × slot size. Stores into a slot past
 * a short bank's end grow the bank with zeros up to that slot, and slots outside 0 to 127 are
 * ignored. The helpers build program records with DSI_Program, pack them into bank file images
 * with packProgramDump, and predict the slots the decoder should produce. The combo tests pack
 * dumps with packComboDump and read them back through DSI_Combo::decodeDump.
 */
#include "model/Bank_Combo.h"
#include "model/Bank_Program.h"
#include "model/DSI_Combo.h"
#include "model/DSI_Program.h"

#include <gtest/gtest.h>

namespace
{
/** A program record whose bytes all hold `fill` apart from its name. */
juce::Array<juce::uint8> programRecord (juce::uint8 fill, const juce::String& name)
{
    // The name is set after the fill, so the name bytes replace the fill.
    DSI_Program program;
    program.data.fill (fill);
    program.setName (name);
    return program.data;
}

/** A program bank file of `count` stored dumps; program i is filled with i + 1 and named "Prog i". */
juce::MemoryBlock programBankFile (int count, int trailingBytes = 0)
{
    juce::MemoryBlock file;
    for (int i = 0; i < count; ++i)
    {
        const auto record = programRecord ((juce::uint8) (i + 1), "Prog " + juce::String (i));
        juce::Array<juce::uint8> dump;
        // The last argument is i & 127, so in a 130-dump file dumps 128 and 129 carry the numbers
        // 0 and 1.
        packProgramDump (dump, record.getRawDataPointer(), record.size(), true, 0, i & 127);
        file.append (dump.getRawDataPointer(), (size_t) dump.size());
    }
    // Growing with true zeroes the new bytes, so the trailing bytes are zeros after the last dump.
    file.setSize (file.getSize() + (size_t) trailingBytes, true);
    return file;
}

/** A full bank whose program p is filled with 200 and named "Old p". */
void fillBank (Bank_Program& bank)
{
    // Cleared first, so the bank holds exactly 128 × 400 = 51,200 bytes, whatever it held before.
    bank.data.clear();
    for (int p = 0; p < 128; ++p)
        bank.data.addArray (programRecord (200, "Old " + juce::String (p)));
}

/** The record of slot p as the decoder makes it from "Prog p": bytes 384 to 399 do not travel. */
juce::Array<juce::uint8> decodedRecord (int i)
{
    auto record = programRecord ((juce::uint8) (i + 1), "Prog " + juce::String (i));
    // These 16 bytes come back as zeros however the record held them.
    for (int b = 384; b < 400; ++b)
        record.set (b, 0);
    return record;
}

juce::Array<juce::uint8> slotOf (const Bank_Program& bank, int p)
{
    // Slot p starts at byte p × 400, slot 7 at 2800, so the bank must hold at least (p + 1) × 400
    // bytes.
    return juce::Array<juce::uint8> (bank.data.getRawDataPointer() + p * 400, 400);
}
} // namespace

TEST (Bank_Program, StoresIntoItsSlotAndOverwritesInPlace)
{
    Bank_Program bank ("Program Bank A");
    fillBank (bank);
    storeProgramInBank (bank, 7, programRecord (9, "New"));
    // The size stays 51,200: a store into an existing slot overwrites it and inserts nothing.
    EXPECT_EQ (bank.data.size(), 51200);
    EXPECT_EQ (slotOf (bank, 7), programRecord (9, "New"));
    // Names come back padded with spaces to 16 characters: "Old 6" plus 11 spaces.
    EXPECT_EQ (programNameInBank (bank, 6), "Old 6           ");
    EXPECT_EQ (programNameInBank (bank, 8), "Old 8           ");
}

// A slot past a short bank's end must land in that slot, with zeros in the slots skipped.
TEST (Bank_Program, StoringPastAShortBanksEndFillsZerosUpToTheSlot)
{
    Bank_Program bank ("Temp");
    storeProgramInBank (bank, 0, programRecord (1, "First"));
    storeProgramInBank (bank, 3, programRecord (4, "Fourth"));

    // Storing slot 3 needs 4 × 400 = 1600 bytes, and the skipped slots 1 and 2, bytes 400 to 1199,
    // are zeros.
    ASSERT_EQ (bank.data.size(), 1600);
    EXPECT_EQ (slotOf (bank, 3), programRecord (4, "Fourth"));
    for (int i = 400; i < 1200; ++i)
        EXPECT_EQ (bank.data[i], 0) << "byte " << i;
    EXPECT_EQ (programNameInBank (bank, 0), "First           ");
    EXPECT_EQ (programNameInBank (bank, 3), "Fourth          ");
}

TEST (Bank_Program, StoreZeroFillsShortRecordsAndIgnoresBadSlots)
{
    Bank_Program bank ("Temp");
    fillBank (bank);
    const juce::Array<juce::uint8> shortRecord { 5, 6, 7 };
    // A 3-byte record fills the slot's first 3 bytes and zeroes the other 397, so none of the old
    // 200s remain.
    storeProgramInBank (bank, 1, shortRecord);
    auto slot = slotOf (bank, 1);
    EXPECT_EQ (slot[2], 7);
    EXPECT_EQ (slot[3], 0);
    EXPECT_EQ (slot[399], 0);

    const auto before = bank.data;
    storeProgramInBank (bank, -1, programRecord (1, "x"));
    storeProgramInBank (bank, 128, programRecord (1, "x"));
    EXPECT_EQ (bank.data, before);
}

TEST (Bank_Program, NamesInBank)
{
    Bank_Program bank ("Temp");
    storeProgramInBank (bank, 0, programRecord (0, "Nine Lett"));
    auto zeroName = programRecord (0, "");
    // The 16 name bytes, 184 to 199, all zero read back as an empty name.
    for (int j = 184; j < 200; ++j)
        zeroName.set (j, 0);
    storeProgramInBank (bank, 1, zeroName);
    // The first name byte, 0xE9, comes back as the one character with that code.
    bank.data.set (184, 0xE9);

    EXPECT_EQ (programNameInBank (bank, 0), juce::String::charToString (0xE9) + "ine Lett       ");
    EXPECT_EQ (programNameInBank (bank, 1), "");
    // Slot 2 lies past this two-slot bank's 800 bytes.
    EXPECT_EQ (programNameInBank (bank, 2), "");     // past the bank's end
    EXPECT_EQ (programNameInBank (bank, -1), "");
    EXPECT_EQ (programNameInBank (bank, 128), "");
}

TEST (Bank_Program, DecodesFullBankFilesWithOrWithoutTrailingBytes)
{
    // A file of 128 dumps counts as full both bare and followed by 445 zero bytes.
    for (int trailing : { 0, 445 })
    {
        Bank_Program bank ("Temp");
        fillBank (bank);
        // Makes the bank 51,201 bytes; after a full file it is exactly 51,200.
        bank.data.add (1);   // a full file replaces the bank whatever it held
        bank.decodeProgramDumps (programBankFile (128, trailing));
        ASSERT_EQ (bank.data.size(), 51200) << trailing;
        for (int p = 0; p < 128; ++p)
            EXPECT_EQ (slotOf (bank, p), decodedRecord (p)) << "slot " << p;
    }
}

TEST (Bank_Program, PartialFilesReplaceTheirSlotsOnly)
{
    Bank_Program full ("Temp");
    fillBank (full);
    full.decodeProgramDumps (programBankFile (10));
    ASSERT_EQ (full.data.size(), 51200);
    for (int p = 0; p < 10; ++p)
        EXPECT_EQ (slotOf (full, p), decodedRecord (p));
    for (int p = 10; p < 128; ++p)
        EXPECT_EQ (programNameInBank (full, p), "Old " + juce::String (p).paddedRight (' ', 12));

    Bank_Program empty ("Temp");
    // An empty bank grows only to the dumps it decodes: 10 × 400 = 4000, and the 300 trailing
    // bytes add no slot.
    empty.decodeProgramDumps (programBankFile (10, 300));
    EXPECT_EQ (empty.data.size(), 4000);
    EXPECT_EQ (slotOf (empty, 9), decodedRecord (9));
}

TEST (Bank_Program, ShortFilesChangeNothing)
{
    Bank_Program bank ("Temp");
    fillBank (bank);
    const auto before = bank.data;
    auto file = programBankFile (1);
    // One dump is 446 bytes (57,980 / 130), so 445 bytes hold no whole dump, and the bank is
    // unchanged; so is it for an empty block.
    file.setSize (445);
    bank.decodeProgramDumps (file);
    EXPECT_EQ (bank.data, before);
    bank.decodeProgramDumps (juce::MemoryBlock());
    EXPECT_EQ (bank.data, before);
}

TEST (Bank_Program, OversizedFilesTakeTheFirst128Dumps)
{
    Bank_Program bank ("Temp");
    storeProgramInBank (bank, 0, programRecord (1, "x"));
    // Slots 0 and 1 keep the first two dumps, so dumps 128 and 129, numbered 0 and 1, are not
    // decoded over them.
    bank.decodeProgramDumps (programBankFile (130));   // 57,980 bytes: not a full file, 128 dumps at most
    ASSERT_EQ (bank.data.size(), 51200);
    for (int p = 0; p < 128; ++p)
        EXPECT_EQ (slotOf (bank, p), decodedRecord (p)) << "slot " << p;
}

TEST (Bank_Combo, StoresNamesAndCategories)
{
    Bank_Combo bank ("Combo Bank");
    DSI_Combo combo;
    combo.setName ("Layered Keys");
    storeComboInBank (bank, 2, combo.data);
    // Storing slot 2 grows an empty bank to 3 × 1024 bytes.
    ASSERT_EQ (bank.data.size(), 3 * 1024);
    EXPECT_EQ (comboNameInBank (bank, 2), "Layered Keys    ");
    EXPECT_EQ (comboNameInBank (bank, 0), "");
    EXPECT_EQ (comboNameInBank (bank, 3), "");
    EXPECT_EQ (comboNameInBank (bank, 200), "");

    // 276 is stored as 20 in byte 117 of the slot: only its low byte is kept.
    setComboCategoryInBank (bank, 2, 256 + 20);
    EXPECT_EQ (bank.data[2 * 1024 + 117], 20);

    // A short bank grows to the slot instead of taking the byte at its end.
    setComboCategoryInBank (bank, 5, 7);
    // Slot 5 grows the bank to 6 × 1024 bytes, leaving byte 117 of the skipped slot 3 zero.
    ASSERT_EQ (bank.data.size(), 6 * 1024);
    EXPECT_EQ (bank.data[5 * 1024 + 117], 7);
    EXPECT_EQ (bank.data[3 * 1024 + 117], 0);

    const auto before = bank.data;
    setComboCategoryInBank (bank, -1, 7);
    setComboCategoryInBank (bank, 128, 7);
    storeComboInBank (bank, 128, combo.data);
    EXPECT_EQ (bank.data, before);
}

TEST (Bank_Combo, PacksStoredAndEditBufferDumps)
{
    Bank_Combo bank ("Combo Bank");
    // A fixed seed gives the same 8 random combos on every run.
    juce::Random random (5);
    for (int i = 0; i < 8 * 1024; ++i)
        bank.data.add ((juce::uint8) random.nextInt (256));

    juce::Array<juce::uint8> out;
    // Packs combo 5 as a stored dump of 1177 bytes, whose fifth byte carries the number 5 and
    // whose last byte is F7.
    packComboDump (out, bank.data.getRawDataPointer(), bank.data.size(), true, 5);
    ASSERT_EQ (out.size(), 1177);
    EXPECT_EQ (juce::Array<juce::uint8> (out.getRawDataPointer(), 5), (juce::Array<juce::uint8> { 0xF0, 0x01, 0x26, 0x22, 0x05 }));
    EXPECT_EQ (out.getLast(), 0xF7);

    DSI_Combo combo;
    ASSERT_TRUE (combo.decodeDump (out.getRawDataPointer(), out.size()));
    // Decoding gives back the 1024 bytes at 5 × 1024.
    EXPECT_EQ (combo.data, juce::Array<juce::uint8> (bank.data.getRawDataPointer() + 5 * 1024, 1024));

    // The edit-buffer form is one byte shorter, 1176 bytes, with no number byte after its 4-byte
    // header.
    packComboDump (out, bank.data.getRawDataPointer(), bank.data.size(), false, 5);
    ASSERT_EQ (out.size(), 1176);
    EXPECT_EQ (juce::Array<juce::uint8> (out.getRawDataPointer(), 4), (juce::Array<juce::uint8> { 0xF0, 0x01, 0x26, 0x37 }));
    ASSERT_TRUE (combo.decodeDump (out.getRawDataPointer(), out.size()));
    EXPECT_EQ (combo.data, juce::Array<juce::uint8> (bank.data.getRawDataPointer() + 5 * 1024, 1024));
}

TEST (Bank_Combo, PacksZerosPastTheGivenBytes)
{
    DSI_Combo defaultCombo;
    juce::Array<juce::uint8> out;

    packComboDump (out, defaultCombo.data.getRawDataPointer(), 1024, false, 0);
    ASSERT_EQ (out.size(), 1176);
    EXPECT_EQ (out[120], 30);   // byte 101: group 14, data position 4

    for (int c : { 1, 127, -1 })
    {
        // With only 1024 bytes given, combo 1 starting at 1024, combo 127 and combo -1 each pack
        // zeros in every byte between the header and the final F7.
        packComboDump (out, defaultCombo.data.getRawDataPointer(), 1024, false, c);
        ASSERT_EQ (out.size(), 1176);
        for (int i = 4; i < 1175; ++i)
            ASSERT_EQ (out[i], 0) << "combo " << c << " byte " << i;
    }

    // A combo cut short by the count packs zeros for its missing bytes.
    packComboDump (out, defaultCombo.data.getRawDataPointer(), 100, false, 0);
    // Decoding overwrites the default combo's own data; byte 101, which packed as 30 before, now
    // comes back 0 because the count of 100 stops before it.
    ASSERT_TRUE (defaultCombo.decodeDump (out.getRawDataPointer(), out.size()));
    EXPECT_EQ (defaultCombo.data[99], 0);
    EXPECT_EQ (defaultCombo.data[101], 0);
}
