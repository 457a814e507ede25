/*
 * Packs data bytes into groups of one header byte of top bits plus up to seven 7-bit bytes, and
 * unpacks such blocks back into data; each vector overload forwards to its pointer overload.
 */
#include "DsiPacking.h"

#include <algorithm>

namespace TestDsiPacking
{
    std::size_t packedSize (std::size_t numDataBytes)
    {
        // Adds one header byte per started group of seven: 8 bytes give 8 + 14 / 7 = 10, 7 give 7
        // + 1 = 8, and 0 give 0.
        return numDataBytes + (numDataBytes + 6) / 7;
    }

    std::vector<std::uint8_t> pack (const std::uint8_t* data, std::size_t numBytes)
    {
        std::vector<std::uint8_t> packed;
        packed.reserve (packedSize (numBytes));

        for (std::size_t start = 0; start < numBytes; start += 7)
        {
            const auto groupSize = std::min<std::size_t> (7, numBytes - start);
            std::uint8_t topBits = 0;
            for (std::size_t k = 0; k < groupSize; ++k)
                topBits = (std::uint8_t) (topBits | ((data[start + k] >> 7) << k));

            packed.push_back (topBits);
            for (std::size_t k = 0; k < groupSize; ++k)
                packed.push_back ((std::uint8_t) (data[start + k] & 0x7f));
        }

        return packed;
    }

    std::vector<std::uint8_t> pack (const std::vector<std::uint8_t>& data)
    {
        return pack (data.data(), data.size());
    }

    std::vector<std::uint8_t> unpack (const std::uint8_t* packed, std::size_t numBytes)
    {
        std::vector<std::uint8_t> data;
        data.reserve (numBytes);

        for (std::size_t start = 0; start < numBytes; start += 8)
        {
            const auto topBits = packed[start];
            // Each group spans eight packed bytes; a short last group of 1 + n bytes yields n data
            // bytes.
            const auto groupSize = std::min<std::size_t> (7, numBytes - start - 1);
            for (std::size_t k = 0; k < groupSize; ++k)
                data.push_back ((std::uint8_t) ((packed[start + 1 + k] & 0x7f) | (((topBits >> k) & 1) << 7)));
        }

        return data;
    }

    std::vector<std::uint8_t> unpack (const std::vector<std::uint8_t>& packed)
    {
        return unpack (packed.data(), packed.size());
    }
}
