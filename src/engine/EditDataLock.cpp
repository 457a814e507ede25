#include "EditDataLock.h"

#include <cstring>

EditDataLock::EditDataLock (const juce::Array<juce::uint8>& editBufferToPublish) noexcept
    : editBuffer (editBufferToPublish)
{
}

void EditDataLock::exit() const noexcept
{
    // A CriticalSection tells no depth, so every release publishes, an inner one too: it copies
    // what the holder wrote so far, which a read while the lock is held may see anyway.
    const auto available = juce::jmin (publishedBytes, (size_t) juce::jmax (0, editBuffer.size()));
    const auto* bytes = editBuffer.begin();

    // Bytes past the edit buffer's end read as 0, as a read under the lock does.
    for (size_t i = 0; i < publishedBytes; ++i)
    {
        const auto now = i < available ? bytes[i] : (juce::uint8) 0;

        if (now != seen[i])
        {
            seen[i] = now;
            values[i].store (now, std::memory_order_release);
        }
    }

    lock.exit();
}

void EditDataLock::publish (int index) const noexcept
{
    if (! juce::isPositiveAndBelow (index, (int) publishedBytes))
        return;

    const auto now = index < editBuffer.size() ? editBuffer.getUnchecked (index) : (juce::uint8) 0;
    seen[(size_t) index] = now;
    values[(size_t) index].store (now, std::memory_order_release);
}

int EditDataLock::published (int index) const noexcept
{
    if (! juce::isPositiveAndBelow (index, (int) publishedBytes))
        return 0;

    return values[(size_t) index].load (std::memory_order_acquire);
}
