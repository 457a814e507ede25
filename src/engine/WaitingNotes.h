#pragma once

#include "MidiLinkConstants.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

/** Notes from the input port waiting for the audio callback, oldest first, each stamped with the
    millisecond counter when it arrived. A fixed ring of `thruQueueCapacity` notes: adding, and
    dropping the oldest, cost the same however many wait, and nothing ever allocates. Not guarded
    itself: the MIDI link's `lock` guards it. */
class WaitingNotes
{
public:
    /** One waiting message of one to three bytes. */
    struct Note
    {
        juce::uint32 stampMs = 0;
        juce::uint8 bytes[3] = {};
        juce::uint8 size = 0;
    };

    bool isEmpty() const noexcept { return count == 0; }
    int getNumEvents() const noexcept { return count; }
    bool isFull() const noexcept { return count == capacity; }

    /** Appends a message of one to three bytes (others, or a full ring, add nothing). */
    void add (const juce::MidiMessage& message, juce::uint32 stampMs) noexcept;

    /** The oldest note; the ring must not be empty. */
    const Note& oldest() const noexcept { return notes[(size_t) first]; }

    /** Drops the oldest note, if any. */
    void dropOldest() noexcept;

    void clear() noexcept { first = count = 0; }

    /** Calls visit (const Note&) for each note, oldest first. */
    template <typename Visit>
    void forEach (Visit&& visit) const
    {
        for (int i = 0; i < count; ++i)
            visit (notes[(size_t) ((first + i) % capacity)]);
    }

private:
    static constexpr int capacity = kervex::link::thruQueueCapacity;

    std::array<Note, (size_t) capacity> notes {};
    int first = 0;
    int count = 0;
};
