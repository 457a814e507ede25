#include "StateChangeNotice.h"

StateChangeNotice::StateChangeNotice (std::function<void (juce::MemoryBlock&)> snapshot, std::function<void()> tell,
                                      size_t editBytesOffset)
    : takeSnapshot (std::move (snapshot)), tellHost (std::move (tell)), editOffset (editBytesOffset)
{
}

StateChangeNotice::~StateChangeNotice()
{
    cancelPendingUpdate();
}

void StateChangeNotice::rebaseAfter (const std::function<void()>& restore)
{
    const juce::ScopedLock guard (lock);
    restore();

    juce::MemoryBlock now;
    takeSnapshot (now);
    for (auto& word : hostSetBytes)
        word.store (0);
    told = std::move (now);
}

void StateChangeNotice::hostSetEditByte (int index) noexcept
{
    if (! juce::isPositiveAndBelow (index, editBytes))
        return;

    // Read before written: while automation plays the bit is mostly set already, and a write
    // would take the line from the message thread's core for every value. A comparison that
    // clears the bit meanwhile and misses the value tells one change too many at worst.
    auto& word = hostSetBytes[(size_t) index / 64];
    const auto bit = (juce::uint64) 1 << (index % 64);

    if ((word.load (std::memory_order_acquire) & bit) == 0)
        word.fetch_or (bit);
}

void StateChangeNotice::handleAsyncUpdate()
{
    bool changed = false;
    {
        const juce::ScopedLock guard (lock);

        // The bytes are taken before the snapshot: a byte marked here was written before it.
        std::array<juce::uint64, (editBytes + 63) / 64> hostSet {};
        for (size_t w = 0; w < hostSet.size(); ++w)
            hostSet[w] = hostSetBytes[w].exchange (0);

        juce::MemoryBlock now;
        takeSnapshot (now);

        if (now.getSize() == told.getSize() && now.getSize() >= editOffset + (size_t) editBytes)
            for (int i = 0; i < editBytes; ++i)
                if ((hostSet[(size_t) i / 64] >> (i % 64)) & 1)
                    told[editOffset + (size_t) i] = now[editOffset + (size_t) i];

        changed = now != told;
        if (changed)
            told = std::move (now);
    }

    if (changed)
        tellHost();
}
