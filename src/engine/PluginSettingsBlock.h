#pragma once

#include <juce_core/juce_core.h>

/** The settings block of the MIDI link, stored as the settings file: at least 400 bytes (a longer
    file is kept whole and written back whole). Multi-byte values are 32-bit numbers stored
    big-endian at the positions below.

    Used on the message thread only (set-up, tear-down, the main window). */
class PluginSettingsBlock
{
public:
    /** The size of the default block and the least a usable file holds. */
    static constexpr int minimumSize = 400;

    // Byte positions.
    static constexpr int hostToPortThruByte = 4;    ///< forward host MIDI to the output port, 1 on
    static constexpr int baseChannelByte = 6;       ///< base MIDI channel 1 to 16
    static constexpr int clockByte = 7;             ///< MIDI clock and song position, 1 on
    static constexpr int portToHostThruByte = 10;   ///< forward the input port to the host, 1 on
    // The main window's geometry, written at every resize and read by nothing: each value whole in
    // its own four bytes.
    static constexpr int windowXPosition = 12;
    static constexpr int windowYPosition = 16;
    static constexpr int windowWidthPosition = 20;
    static constexpr int windowHeightPosition = 24;
    static constexpr int thousandPosition = 28;     ///< always 1000
    static constexpr int editorPanelWidthPosition = 36;
    static constexpr int editorPanelHeightPosition = 40;
    static constexpr int keyboardPanelXPosition = 44;
    static constexpr int keyboardPanelYPosition = 48;
    static constexpr int keyboardPanelWidthPosition = 52;
    static constexpr int keyboardPanelHeightPosition = 56;
    static constexpr int scalePosition = 60;        ///< the stored scale × 1000
    static constexpr int latencyMarkerPosition = 68;
    static constexpr int rateDelaysPosition = 172;  ///< six delays in ms, sample-rate class k at 172 + 4k
    static constexpr int latencyModePosition = 196;
    static constexpr int userDelayPosition = 200;

    /** Marks a block whose latency positions hold latency settings. */
    static constexpr juce::int32 latencyMarker = 333;
    static constexpr int numRateDelays = 6;
    /** The longest delay in ms the latency panel offers (the shortest is 0). */
    static constexpr int maximumDelayMs = 1000;
    /** The latency mode given to a block without latency settings (MEDIUM). */
    static constexpr juce::int32 defaultLatencyMode = 402;

    /** An empty block (not usable until filled). */
    PluginSettingsBlock() = default;

    /** 400 bytes, all zero except bytes 0 to 2 = 255, byte 3 = 100, 1000 at 28 and 1 at 60. */
    static PluginSettingsBlock makeDefault();

    /** Holds at least `minimumSize` bytes. */
    bool isUsable() const noexcept { return getSize() >= minimumSize; }

    int getSize() const noexcept { return (int) data.getSize(); }
    const juce::MemoryBlock& getData() const noexcept { return data; }
    void replaceWith (const juce::MemoryBlock& bytes) { data = bytes; }

    /** Byte p, or 0 outside the block. */
    juce::uint8 getByte (int p) const noexcept;
    /** Writes byte p; nothing outside the block. */
    void setByte (int p, juce::uint8 value) noexcept;

    /** The big-endian 32-bit number at p, or 0 when it does not lie wholly inside the block. */
    juce::int32 readInt32 (int p) const noexcept;
    /** Writes v big-endian at p; nothing when the four bytes do not lie wholly inside the block. */
    void writeInt32 (int p, juce::int32 v) noexcept;

    /** When the latency marker is missing: writes it, zero delays for every sample-rate class and
        the USER delay, and the MEDIUM latency mode. A block with the marker keeps its values. */
    void ensureLatencySettings() noexcept;

    /** The stored latency mode. */
    juce::int32 latencyMode() const noexcept { return readInt32 (latencyModePosition); }
    /** The six per-class delays, then the USER delay, each limited to the range the latency panel
        offers (0 to `maximumDelayMs`): a corrupt file never schedules MIDI days ahead. */
    juce::Array<int> latencyDelays() const;

    bool operator== (const PluginSettingsBlock& other) const noexcept { return data == other.data; }
    bool operator!= (const PluginSettingsBlock& other) const noexcept { return data != other.data; }

private:
    juce::MemoryBlock data;
};
