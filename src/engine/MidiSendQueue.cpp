#include "MidiSendQueue.h"

MidiSendQueue::MidiSendQueue (int capacityBytes)
    : capacity ((juce::jmax (capacityBytes, 256) + 7) & ~7)
{
    // Zeroed: every header reads as not ready until a writer marks it.
    ring.calloc ((size_t) capacity / sizeof (juce::uint64));
}

bool MidiSendQueue::put (const juce::uint8* bytes, int size, double departsAtMs) noexcept
{
    if (bytes == nullptr || size <= 0 || size > maximumRecordBytes())
        return false;

    const auto length = recordLength ((juce::uint32) size, 0, false);
    const auto ringSize = (juce::uint64) capacity;
    juce::uint64 start = 0;

    {
        const juce::SpinLock::ScopedLockType guard (reserveLock);
        const auto write = writePosition.load (std::memory_order_relaxed);
        const auto used = write - readPosition.load (std::memory_order_acquire);
        const auto toEnd = ringSize - write % ringSize;

        // A record never wraps: when it does not fit before the end, the rest of the ring is
        // padding that the reader skips.
        const auto needed = length <= toEnd ? length : toEnd + length;

        if (used + needed > ringSize)
            return false;

        start = write;

        if (length > toEnd)
        {
            storeState (headerAt (write), paddingToEnd);
            start = write + toEnd;
        }

        // The word where this header goes may hold the bytes of an earlier lap's record: it reads
        // as not ready before the reader can reach it, until the copy below is done.
        storeState (headerAt (start), notReady);
        writePosition.store (start + length, std::memory_order_release);
    }

    auto* header = headerAt (start);
    header->size = (juce::uint32) size;
    header->departsAtMs = departsAtMs;
    std::memcpy (header + 1, bytes, (size_t) size);
    storeState (header, ready);
    return true;
}
