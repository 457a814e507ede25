/*
 * Adds and drops notes in the fixed ring, the i-th oldest at (first + i) % capacity; a full ring
 * refuses new notes rather than dropping old ones.
 */
#include "WaitingNotes.h"

void WaitingNotes::add (const juce::MidiMessage& message, juce::uint32 stampMs) noexcept
{
    const int size = message.getRawDataSize();

    if (count == capacity || size < 1 || size > (int) sizeof (Note::bytes))
        return;

    auto& note = notes[(size_t) ((first + count) % capacity)];
    note.stampMs = stampMs;
    note.size = (juce::uint8) size;
    std::copy (message.getRawData(), message.getRawData() + size, note.bytes);
    ++count;
}

void WaitingNotes::dropOldest() noexcept
{
    if (count == 0)
        return;

    first = (first + 1) % capacity;
    --count;
}
