/*
 * Checks VirBank's byte layout: 128 slots of 1000 bytes, each made of four 200-byte blocks and a
 * trailing 200 bytes, with a 16-byte name at offset 184 of each block, plus a 1000-byte edit
 * buffer and a clipboard. The free functions tested here all read or write that layout, so the
 * tests pin offsets, padding and what happens on short buffers and out-of-range indexes.
 */
#include "model/VirBank.h"

#include "support/TestBytes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// Copies exactly 16 bytes, so callers pass names already padded with spaces to 16 characters.
void writeName (juce::uint8* bytes, const char* name16)
{
    std::memcpy (bytes, name16, 16);
}
} // namespace

TEST (VirBank, DefaultsFillEverySlotAndTheEditBuffer)
{
    VirBank bank;
    bank.fillWithDefaults();
    EXPECT_FALSE (bank.clipboardFilled);
    EXPECT_TRUE (bank.clipboard.isEmpty());
    ASSERT_EQ (bank.slots.getSize(), 128000u);
    ASSERT_EQ (bank.editBuffer.size(), 1000);

    // Only the first and last slots are sampled, and each of their four blocks must hold the
    // default name at 184 and the checked defaults at 0 and 101.
    for (int s : { 0, 127 })
        for (int v = 0; v < 4; ++v)
        {
            const auto* block = bank.slot (s) + v * 200;
            EXPECT_EQ (block[101], 30);
            EXPECT_EQ (juce::String ((const char*) block + 184, 16), "----------      ");
            EXPECT_EQ (block[0], 0);
        }
    // Bytes 800 to 999 of a slot lie past the four blocks and stay zero.
    for (int i = 800; i < 1000; ++i)
        EXPECT_EQ (bank.slot (64)[i], 0);
    EXPECT_EQ (bank.editBuffer, juce::Array<juce::uint8> (bank.slot (0), 1000));
    EXPECT_EQ (presetNameInBank (bank, 127), "----------      ");
    // slot() answers nullptr for any index outside 0 to 127.
    EXPECT_EQ (bank.slot (128), nullptr);
    EXPECT_EQ (bank.slot (-1), nullptr);
}

TEST (VirBank, PresetNamesAreCodedIntoTheirSlotOnly)
{
    VirBank bank;
    bank.fillWithDefaults();
    // A full copy of every slot, compared byte by byte at the end so a write outside the named 16
    // bytes would show.
    const juce::MemoryBlock before (bank.slots);

    setPresetNameInBank (bank, 3, "Pad");
    const juce::uint8 expected[16] = { 80, 97, 100, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32 };
    EXPECT_EQ (std::memcmp (bank.slot (3) + 184, expected, 16), 0);
    EXPECT_EQ (presetNameInBank (bank, 3), "Pad             ");

    // Longer names are cut to 16 characters.
    setPresetNameInBank (bank, 4, "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ (presetNameInBank (bank, 4), "ABCDEFGHIJKLMNOP");

    // Each character outside ASCII becomes one space.
    setPresetNameInBank (bank, 5, juce::String::charToString (0xE9) + "t" + juce::String::charToString (0xE9));
    EXPECT_EQ (presetNameInBank (bank, 5), " t              ");

    // Out-of-range slots are ignored on write and read back as an empty string.
    setPresetNameInBank (bank, 128, "Nowhere");
    setPresetNameInBank (bank, -1, "Nowhere");
    EXPECT_EQ (presetNameInBank (bank, 128), "");

    const auto* now = static_cast<const juce::uint8*> (bank.slots.getData());
    const auto* was = static_cast<const juce::uint8*> (before.getData());
    for (int i = 0; i < 128000; ++i)
    {
        // Each slot is 1000 bytes, so byte 3184 is offset 184 of slot 3, inside the skipped name
        // range.
        const int s = i / 1000, offset = i % 1000;
        if ((s == 3 || s == 4 || s == 5) && offset >= 184 && offset < 200)
            continue;
        ASSERT_EQ (now[i], was[i]) << "byte " << i;
    }
}

TEST (VirBank, ClipboardTakesRecordsOfAtLeast200Bytes)
{
    VirBank bank;
    bank.fillWithDefaults();
    writeName (bank.editBuffer.getRawDataPointer() + 184, "Copied Layer A  ");
    writeName (bank.editBuffer.getRawDataPointer() + 384, "Copied Layer B  ");

    // With the clipboard still empty, recordName gives an empty string.
    EXPECT_EQ (recordName (bank), "");
    setClipboard (bank, bank.editBuffer);
    EXPECT_TRUE (bank.clipboardFilled);
    EXPECT_EQ (bank.clipboard, bank.editBuffer);
    EXPECT_EQ (recordName (bank), "Copied Layer A  ");

    // One byte short of a 200-byte block: the clipboard is cleared but the filled flag is left
    // alone.
    const auto shortRecord = patternBytes (199, 1);
    setClipboard (bank, shortRecord);
    EXPECT_TRUE (bank.clipboard.isEmpty());
    EXPECT_TRUE (bank.clipboardFilled);   // stays as it was
    EXPECT_EQ (recordName (bank), "");

    // A bank that never held a record keeps clipboardFilled false after a rejected copy.
    VirBank fresh;
    setClipboard (fresh, shortRecord);
    EXPECT_FALSE (fresh.clipboardFilled);
}

TEST (VirBank, LayerNamesReadFromTheEditBuffer)
{
    VirBank bank;
    bank.fillWithDefaults();
    // Layer n's name starts at n * 200 + 184, here 784.
    writeName (bank.editBuffer.getRawDataPointer() + 3 * 200 + 184, "Voice Four      ");
    EXPECT_EQ (layerProgramName (bank, 3), "Voice Four      ");
    EXPECT_EQ (layerProgramName (bank, 0), "----------      ");

    // 790 bytes leave only 6 bytes of layer 3's name (784 to 789) and none of layer 4's.
    bank.editBuffer.resize (3 * 200 + 190);
    EXPECT_EQ (layerProgramName (bank, 3), "Voice ");
    EXPECT_EQ (layerProgramName (bank, 4), "");
}

TEST (VirBank, LayersAndCombosConvertBothWays)
{
    VirBank bank;
    bank.editBuffer = patternBytes (1000, 12);
    const auto original = bank.editBuffer;

    // Each 200-byte layer goes to the start of a 256-byte voice, and the remaining 56 bytes are
    // zero.
    const auto combo = layersToCombo (bank);
    ASSERT_EQ (combo.size(), 1024);
    for (int v = 0; v < 4; ++v)
        for (int i = 0; i < 256; ++i)
            EXPECT_EQ (combo[v * 256 + i], i < 200 ? original[v * 200 + i] : 0) << "voice " << v << " byte " << i;

    bank.editBuffer.fill (0);
    comboToLayers (bank, combo);
    for (int i = 0; i < 800; ++i)
        EXPECT_EQ (bank.editBuffer[i], original[i]) << "byte " << i;
    for (int i = 800; i < 1000; ++i)
        EXPECT_EQ (bank.editBuffer[i], 0) << "byte " << i;   // untouched

    // A short edit buffer counts as zeros and grows when a combo is written into it.
    bank.editBuffer.resize (250);
    // Voice 1 covers buffer bytes 200 to 399, but only 200 to 249 exist, so its byte 49 is
    // original[249] and its byte 50 reads as zero.
    const auto fromShort = layersToCombo (bank);
    EXPECT_EQ (fromShort[256 + 49], original[249]);
    EXPECT_EQ (fromShort[256 + 50], 0);
    // A 2-byte combo fills the first two bytes and everything else in the 800 becomes zero,
    // overwriting what the short buffer held.
    comboToLayers (bank, juce::Array<juce::uint8> { 1, 2 });
    ASSERT_EQ (bank.editBuffer.size(), 800);
    EXPECT_EQ (bank.editBuffer[1], 2);
    EXPECT_EQ (bank.editBuffer[2], 0);
    EXPECT_EQ (bank.editBuffer[799], 0);
}

TEST (VirBank, CopyProgramDataWritesTheFirst400BytesOnly)
{
    VirBank bank;
    bank.editBuffer = patternBytes (1000, 3);
    const auto original = bank.editBuffer;
    const auto program = patternBytes (400, 4);

    copyProgramData (bank, program);
    for (int i = 0; i < 1000; ++i)
        EXPECT_EQ (bank.editBuffer[i], i < 400 ? program[i] : original[i]) << "byte " << i;

    copyProgramData (bank, patternBytes (500, 4));
    EXPECT_EQ (bank.editBuffer[450], original[450]);

    // A shorter source is zero-filled up to 400 bytes.
    copyProgramData (bank, juce::Array<juce::uint8> { 9 });
    EXPECT_EQ (bank.editBuffer[0], 9);
    EXPECT_EQ (bank.editBuffer[1], 0);
    EXPECT_EQ (bank.editBuffer[399], 0);
    EXPECT_EQ (bank.editBuffer[400], original[400]);

    // A buffer shorter than 400 grows to exactly 400.
    bank.editBuffer.resize (10);
    copyProgramData (bank, program);
    EXPECT_EQ (bank.editBuffer.size(), 400);
}
