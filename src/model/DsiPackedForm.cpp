/*
 * Converts between 8-bit data and the 7-bit DSI packed form, one top-bits byte ahead of each group
 * of up to seven bytes.
 */
#include "model/DsiPackedForm.h"

#include "model/ModelConstants.h"

using namespace kervex::model;

namespace DsiPackedForm
{
void pack (const juce::uint8* data, int available, int dataBytes, juce::Array<juce::uint8>& out)
{
    // Null data or an index at or past available reads as zero, so a short record packs to the
    // full length.
    auto byteAt = [data, available] (int i) -> juce::uint8 { return (data != nullptr && i < available) ? data[i] : 0; };

    out.ensureStorageAllocated (out.size() + packedSize (dataBytes));

    for (int start = 0; start < dataBytes; start += packGroupDataBytes)
    {
        const int count = juce::jmin (packGroupDataBytes, dataBytes - start);
        juce::uint8 topBits = 0;

        for (int k = 0; k < count; ++k)
            if ((byteAt (start + k) & 0x80) != 0)
                topBits = (juce::uint8) (topBits | (1 << k));

        // Example: data 0x81, 0x05 pack to 0x01, 0x01, 0x05.
        out.add (topBits);

        for (int k = 0; k < count; ++k)
            out.add ((juce::uint8) (byteAt (start + k) & 0x7f));
    }
}

void unpack (const juce::uint8* packed, int packedCount, juce::uint8* out, int outSize)
{
    if (packed == nullptr || out == nullptr)
        return;

    for (int i = 0, o = 0; i < packedCount && o < outSize; i += packGroupDataBytes + 1, o += packGroupDataBytes)
    {
        // A trailing top-bits byte with no data bytes after it gives count 0; output bytes not
        // reached are left as the caller set them.
        const int count = juce::jmin (packGroupDataBytes, packedCount - i - 1, outSize - o);
        const auto topBits = packed[i];

        for (int k = 0; k < count; ++k)
            out[o + k] = (juce::uint8) (packed[i + 1 + k] + (((topBits >> k) & 1) != 0 ? 0x80 : 0));
    }
}
} // namespace DsiPackedForm
