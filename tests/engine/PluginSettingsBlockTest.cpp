/*
 * Checks a 400-byte settings block: its default contents, big-endian 32-bit numbers that never
 * touch bytes outside it, and latency settings that ensureLatencySettings adds only when 333 is
 * missing at byte 68.
 */
#include "engine/PluginSettingsBlock.h"

#include <gtest/gtest.h>

TEST (PluginSettingsBlock, DefaultBlockHoldsItsFixedBytes)
{
    const auto block = PluginSettingsBlock::makeDefault();
    ASSERT_EQ (block.getSize(), 400);

    for (int p = 0; p < 400; ++p)
    {
        int expected = 0;
        if (p <= 2) expected = 255;
        if (p == 3) expected = 100;
        // Bytes 28 to 31 hold 1000 big-endian, 0x000003E8, so only the last two are nonzero.
        if (p == 30) expected = 0x03;
        if (p == 31) expected = 0xE8;
        if (p == 63) expected = 1;
        EXPECT_EQ (block.getByte (p), expected) << "byte " << p;
    }

    EXPECT_EQ (block.readInt32 (28), 1000);
    EXPECT_EQ (block.readInt32 (60), 1);
    EXPECT_NE (block.readInt32 (68), 333) << "the default block carries no latency settings";
}

TEST (PluginSettingsBlock, NumbersAreBigEndianAndStayInsideTheBlock)
{
    auto block = PluginSettingsBlock::makeDefault();
    // 402 is 0x00000192, written high byte first into bytes 196 to 199.
    block.writeInt32 (196, 402);
    EXPECT_EQ (block.getByte (196), 0);
    EXPECT_EQ (block.getByte (197), 0);
    EXPECT_EQ (block.getByte (198), 0x01);
    EXPECT_EQ (block.getByte (199), 0x92);
    EXPECT_EQ (block.readInt32 (196), 402);

    block.writeInt32 (100, -2);
    EXPECT_EQ (block.readInt32 (100), -2);
    // -2 is stored as 0xFFFFFFFE, so its first byte is 0xFF.
    EXPECT_EQ (block.getByte (100), 0xFF);

    // Outside the block nothing is written and 0 is read.
    const auto before = block;
    // Offset 397 would need bytes 397 to 400, one past the end, so the whole write is dropped.
    block.writeInt32 (397, 0x01020304);
    block.writeInt32 (-1, 7);
    block.setByte (400, 9);
    EXPECT_EQ (block, before);
    EXPECT_EQ (block.readInt32 (397), 0);
    EXPECT_EQ (block.getByte (400), 0);
    EXPECT_EQ (PluginSettingsBlock().readInt32 (0), 0);
}

TEST (PluginSettingsBlock, LatencySettingsAreAddedOnlyWhenTheMarkerIsMissing)
{
    auto block = PluginSettingsBlock::makeDefault();
    // Six delays at 172 to 192, the mode at 196 and a seventh delay at 200; without the marker
    // these read as zero delays and mode 402.
    for (int k = 0; k < 6; ++k)
        block.writeInt32 (172 + 4 * k, 10 + k);
    block.writeInt32 (196, 401);
    block.writeInt32 (200, 33);

    auto withoutMarker = block;
    withoutMarker.ensureLatencySettings();
    EXPECT_EQ (withoutMarker.readInt32 (68), 333);
    EXPECT_EQ (withoutMarker.latencyDelays(), (juce::Array<int> { 0, 0, 0, 0, 0, 0, 0 }));
    EXPECT_EQ (withoutMarker.latencyMode(), 402);

    block.writeInt32 (68, 333);
    auto withMarker = block;
    withMarker.ensureLatencySettings();
    EXPECT_EQ (withMarker, block);
    EXPECT_EQ (withMarker.latencyDelays(), (juce::Array<int> { 10, 11, 12, 13, 14, 15, 33 }));
    EXPECT_EQ (withMarker.latencyMode(), 401);
}
