/*
 * Builds, reads and writes the settings bytes through bounds-checked accessors: a read outside the
 * block gives 0 and a write outside it does nothing, so a short or empty block never faults.
 * `readInt32` and `writeInt32` are built on `getByte` and `setByte`. `makeDefault`,
 * `ensureLatencySettings` and `latencyDelays` use only these accessors.
 */
#include "PluginSettingsBlock.h"

namespace
{
constexpr juce::uint8 headerFill = 255;
constexpr int headerFillBytes = 3;
constexpr int versionPosition = 3;
constexpr juce::uint8 versionByte = 100;
constexpr juce::int32 thousand = 1000;
constexpr juce::int32 defaultScale = 1;
} // namespace

PluginSettingsBlock PluginSettingsBlock::makeDefault()
{
    PluginSettingsBlock block;
    // Passing true zeroes the new bytes, which is why every position not written below reads 0.
    block.data.setSize ((size_t) minimumSize, true);

    for (int p = 0; p < headerFillBytes; ++p)
        block.setByte (p, headerFill);

    block.setByte (versionPosition, versionByte);
    block.writeInt32 (thousandPosition, thousand);
    block.writeInt32 (scalePosition, defaultScale);
    return block;
}

juce::uint8 PluginSettingsBlock::getByte (int p) const noexcept
{
    return juce::isPositiveAndBelow (p, getSize()) ? static_cast<const juce::uint8*> (data.getData())[p] : 0;
}

void PluginSettingsBlock::setByte (int p, juce::uint8 value) noexcept
{
    if (juce::isPositiveAndBelow (p, getSize()))
        static_cast<juce::uint8*> (data.getData())[p] = value;
}

juce::int32 PluginSettingsBlock::readInt32 (int p) const noexcept
{
    // For a 400-byte block p runs 0 to 396, and 397 would reach byte 400. An empty block makes the
    // limit -4, so every p is refused.
    if (p < 0 || p > getSize() - 4)
        return 0;

    // Example: bytes 00 00 03 E8 at p give 1000.
    return (juce::int32) (((juce::uint32) getByte (p) << 24) | ((juce::uint32) getByte (p + 1) << 16)
                          | ((juce::uint32) getByte (p + 2) << 8) | (juce::uint32) getByte (p + 3));
}

void PluginSettingsBlock::writeInt32 (int p, juce::int32 v) noexcept
{
    if (p < 0 || p > getSize() - 4)
        return;

    const auto u = (juce::uint32) v;
    setByte (p, (juce::uint8) (u >> 24));
    setByte (p + 1, (juce::uint8) ((u >> 16) & 0xFF));
    setByte (p + 2, (juce::uint8) ((u >> 8) & 0xFF));
    setByte (p + 3, (juce::uint8) (u & 0xFF));
}

void PluginSettingsBlock::ensureLatencySettings() noexcept
{
    // A block that already has the marker keeps its delays and mode, so later loads do not reset
    // them.
    if (readInt32 (latencyMarkerPosition) == latencyMarker)
        return;

    writeInt32 (latencyMarkerPosition, latencyMarker);

    for (int k = 0; k < numRateDelays; ++k)
        writeInt32 (rateDelaysPosition + 4 * k, 0);

    writeInt32 (latencyModePosition, defaultLatencyMode);
    writeInt32 (userDelayPosition, 0);
}

juce::Array<int> PluginSettingsBlock::latencyDelays() const
{
    juce::Array<int> delays;

    // A stored -5 becomes 0 and 5000 becomes 1000.
    const auto limited = [] (juce::int32 ms) { return (int) juce::jlimit (0, maximumDelayMs, (int) ms); };

    for (int k = 0; k < numRateDelays; ++k)
        delays.add (limited (readInt32 (rateDelaysPosition + 4 * k)));

    delays.add (limited (readInt32 (userDelayPosition)));
    return delays;
}
