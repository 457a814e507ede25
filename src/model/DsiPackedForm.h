#pragma once

#include <juce_core/juce_core.h>

// The DSI packed form: each group of seven data bytes travels as a byte holding their top bits
// (bit k for data byte k) followed by the seven bytes with bit 7 cleared. A final group of n < 7
// data bytes travels as 1 + n bytes.
namespace DsiPackedForm
{
/** Appends the packed form of `dataBytes` data bytes to `out`. The data are read from `data`; bytes
    at or past `available` count as zero. */
void pack (const juce::uint8* data, int available, int dataBytes, juce::Array<juce::uint8>& out);

/** Unpacks `packedCount` bytes into `out`, which holds `outSize` bytes; every group, the final one
    included, is unpacked. Data past `outSize` are dropped; bits of absent data bytes are ignored. */
void unpack (const juce::uint8* packed, int packedCount, juce::uint8* out, int outSize);
} // namespace DsiPackedForm
