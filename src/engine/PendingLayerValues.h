#pragma once

#include "MidiLinkConstants.h"

#include <array>
#include <atomic>

/** Layer parameter values that a host set on the audio thread and that are not yet in the edit
    buffer: one slot per layer host index and a mark per slot, all atomic. The audio thread sets a
    value without any lock; the thread that holds the MIDI link's `dataLock` takes them into the
    edit buffer. A value set again before it was taken replaces the earlier one.

    A slot holds its value until the value has been taken (stored and published by the taker):
    only then is it emptied, and only if no newer value was set meanwhile. So a read finds either
    the waiting value or, once the slot is empty, the published one that replaced it: never a
    moment where neither holds the newest value. The marks only say which slots to look at. */
class PendingLayerValues
{
public:
    PendingLayerValues() noexcept;

    /** Any thread: index 0 to 799, value 0 to 255. */
    void set (int index, int value) noexcept;

    /** The value waiting for an index, or -1. */
    int get (int index) const noexcept;

    /** A value may be waiting for some index. */
    bool any() const noexcept;

    /** Forgets the value waiting for one index, or for all. A value another thread sets meanwhile
        is forgotten too, or stays waiting, marked for the next take: never left in its slot
        unmarked, where a read finds it and no take does. */
    void forget (int index) noexcept;
    void forgetAll() noexcept;

    /** Hands each waiting value to `take (index, value)` in index order; `take` stores and
        publishes it. Its slot is emptied only after `take` returns, and only if it still holds
        that value: one set meanwhile stays waiting (marked) for the next call. */
    template <typename Take>
    void takeAll (Take&& take)
    {
        for (size_t word = 0; word < marks.size(); ++word)
        {
            if (marks[word].load (std::memory_order_relaxed) == 0)
                continue;

            // The marks go first: a value set after this keeps (or sets again) its mark.
            handOver (word, marks[word].exchange (0, std::memory_order_acq_rel), [this, &take] (size_t index, int value)
            {
                take ((int) index, value);
                values[index].compare_exchange_strong (value, none, std::memory_order_acq_rel, std::memory_order_relaxed);
            });
        }
    }

    /** Hands each waiting value to `see (index, value)` in index order and leaves it waiting. Each
        mark word is read once, so a thread that looks at them all (a state being saved) does not
        take the marks' line from the audio thread's core for every index. */
    template <typename See>
    void forEach (See&& see) const
    {
        for (size_t word = 0; word < marks.size(); ++word)
            handOver (word, marks[word].load (std::memory_order_acquire), [&see] (size_t index, int value) { see ((int) index, value); });
    }

private:
    static constexpr int none = -1;
    static constexpr int count = kervex::link::numLayerHostParameters;

    /** The value waiting for each index, or `none`. */
    std::array<std::atomic<int>, count> values;
    std::array<std::atomic<juce::uint64>, (count + 63) / 64> marks;

    static constexpr juce::uint64 bitOf (int index) noexcept { return (juce::uint64) 1 << (index % 64); }

    /** Hands the value waiting in each slot marked in `bits`, one word of marks, to
        `to (index, value)`; an empty slot is passed over. */
    template <typename To>
    void handOver (size_t word, juce::uint64 bits, To&& to) const
    {
        for (; bits != 0; bits &= bits - 1)
        {
            const auto index = word * 64 + (size_t) __builtin_ctzll (bits);

            if (const int value = values[index].load (std::memory_order_acquire); value != none)
                to (index, value);
        }
    }
};
