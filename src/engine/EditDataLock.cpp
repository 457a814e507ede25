#include "EditDataLock.h"

#include <cstring>

EditDataLock::EditDataLock (const VirBank& presetBank, Bank_Program* const (&programBanks)[kervex::model::numProgramBanks]) noexcept
    : editBuffer (presetBank.editBuffer), publishedNames (presetBank, programBanks)
{
}

void EditDataLock::exit() const noexcept
{
    // A CriticalSection tells no depth, so every release publishes, an inner one too: it copies
    // what the holder wrote so far, which a read while the lock is held may see anyway.
    const auto available = juce::jmin (publishedBytes, (size_t) juce::jmax (0, editBuffer.size()));
    const auto* bytes = editBuffer.begin();

    // Most holders change nothing or a few bytes: runs that compare equal are skipped whole.
    constexpr size_t run = 64;

    for (size_t start = 0; start < available; start += run)
    {
        const auto length = juce::jmin (run, available - start);

        if (std::memcmp (bytes + start, seen.data() + start, length) != 0)
            for (size_t i = start; i < start + length; ++i)
                publishByte (i, bytes[i]);
    }

    // Bytes past the edit buffer's end read as 0, as a read under the lock does.
    for (size_t i = available; i < publishedBytes; ++i)
        publishByte (i, 0);

    publishedNames.publish();
    lock.exit();
}

void EditDataLock::publishByte (size_t index, juce::uint8 value) const noexcept
{
    if (seen[index] != value)
    {
        seen[index] = value;
        values[index].store (value, std::memory_order_release);
    }
}

void EditDataLock::publish (int index) const noexcept
{
    if (! juce::isPositiveAndBelow (index, (int) publishedBytes))
        return;

    publishByte ((size_t) index, index < editBuffer.size() ? editBuffer.getUnchecked (index) : (juce::uint8) 0);
}

int EditDataLock::published (int index) const noexcept
{
    if (! juce::isPositiveAndBelow (index, (int) publishedBytes))
        return 0;

    return values[(size_t) index].load (std::memory_order_acquire);
}
