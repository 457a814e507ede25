#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

/** The packed form of DSI dumps, written for the tests apart from the system's own: data bytes go in
    groups of seven, each sent as a byte holding the group's top bits (bit k for byte k) followed by
    the seven bytes with bit 7 cleared; a last group of n < 7 bytes takes 1 + n bytes. */
namespace TestDsiPacking
{
    /** Packed size of n data bytes: n + ceil (n / 7). */
    std::size_t packedSize (std::size_t numDataBytes);

    std::vector<std::uint8_t> pack (const std::uint8_t* data, std::size_t numBytes);
    std::vector<std::uint8_t> pack (const std::vector<std::uint8_t>& data);

    /** The data bytes of a packed block; a trailing lone header byte gives nothing. */
    std::vector<std::uint8_t> unpack (const std::uint8_t* packed, std::size_t numBytes);
    std::vector<std::uint8_t> unpack (const std::vector<std::uint8_t>& packed);
}
