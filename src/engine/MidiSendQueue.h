#pragma once

#include "MidiLinkConstants.h"

#include <juce_core/juce_core.h>

#include <atomic>

/** The MIDI on its way to the output: a ring of records, each one or more complete messages with
    the time they are to leave at, taken out in the order they were put in.

    Any number of threads put records in; one thread at a time takes them out (the caller of
    `takeAll` holds the lock that makes it the only one). A writer holds `reserveLock` only while
    it moves the write position past the room its record needs (a few word-sized reads and
    writes, and the mark of its header cleared); it copies its bytes after releasing it and then
    marks the record ready. The reader
    stops at the first record not yet marked ready, so records leave in the order their room was
    taken even when a later writer finishes copying first. Nothing allocates after construction.

    `put` refuses a record when the ring has no room for it; the caller decides what waits (see
    `MIDI_PORTS_Control::queue`). */
class MidiSendQueue
{
public:
    /** A ring of `capacityBytes` (rounded up to whole 8-byte words). A record holds at most
        `maximumRecordBytes()` bytes of messages. */
    explicit MidiSendQueue (int capacityBytes);

    /** Puts a record in: `size` bytes of complete messages to leave at `departsAtMs` on the
        millisecond counter. Returns false, putting nothing in, when the ring has no room for it now
        or the record is empty or longer than `maximumRecordBytes()`. Any thread. */
    bool put (const juce::uint8* bytes, int size, double departsAtMs) noexcept;

    /** Hands every ready record to `handOver (bytes, size, departsAtMs)` in order and frees its
        room; returns the number handed over. One thread at a time. */
    template <typename HandOver>
    int takeAll (HandOver&& handOver)
    {
        int taken = 0;

        for (;;)
        {
            const auto read = readPosition.load (std::memory_order_relaxed);

            if (read == reservedUpTo())
                return taken;

            auto* header = headerAt (read);
            const auto state = loadState (header);

            if (state == notReady)
                return taken;   // still being copied: it and everything after it wait

            const auto length = recordLength (state == paddingToEnd ? 0 : header->size, read, state == paddingToEnd);

            if (state == ready)
            {
                handOver (reinterpret_cast<const juce::uint8*> (header + 1), (int) header->size, header->departsAtMs);
                ++taken;
            }

            storeState (header, notReady);
            readPosition.store (read + length, std::memory_order_release);
        }
    }

    /** Nothing is waiting, ready or not. */
    bool isEmpty() const noexcept { return readPosition.load (std::memory_order_acquire) == reservedUpTo(); }

    int maximumRecordBytes() const noexcept { return capacity / 2 - (int) sizeof (Header); }

private:
    struct Header
    {
        juce::uint32 state;      ///< notReady, ready or paddingToEnd; read and written atomically
        juce::uint32 size;       ///< bytes of messages after the header
        double departsAtMs;
    };

    static constexpr juce::uint32 notReady = 0, ready = 1, paddingToEnd = 2;

    Header* headerAt (juce::uint64 position) const noexcept
    {
        return reinterpret_cast<Header*> (reinterpret_cast<char*> (ring.get()) + (position % (juce::uint64) capacity));
    }

    static juce::uint32 loadState (const Header* h) noexcept { return __atomic_load_n (&h->state, __ATOMIC_ACQUIRE); }
    static void storeState (Header* h, juce::uint32 s) noexcept { __atomic_store_n (&h->state, s, __ATOMIC_RELEASE); }

    /** The room a record takes from `position`: its header and bytes in whole words, or for
        padding the rest of the ring. */
    juce::uint64 recordLength (juce::uint32 size, juce::uint64 position, bool padding) const noexcept
    {
        if (padding)
            return (juce::uint64) capacity - position % (juce::uint64) capacity;

        return sizeof (Header) + ((size + 7u) & ~7u);
    }

    juce::uint64 reservedUpTo() const noexcept { return writePosition.load (std::memory_order_acquire); }

    int capacity;
    juce::HeapBlock<juce::uint64> ring;
    // The writers' and the reader's positions on cache lines of their own, so one side's moves do
    // not slow the other's reads.
    alignas (kervex::link::cacheLineBytes) juce::SpinLock reserveLock;
    std::atomic<juce::uint64> writePosition { 0 };   ///< moved under `reserveLock`
    alignas (kervex::link::cacheLineBytes) std::atomic<juce::uint64> readPosition { 0 };    ///< moved by the reader

    JUCE_DECLARE_NON_COPYABLE (MidiSendQueue)
};
