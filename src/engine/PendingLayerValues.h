#pragma once

#include "MidiLinkConstants.h"

#include <array>
#include <atomic>

/** Layer parameter values that a host set on the audio thread and that are not yet in the edit
    buffer: one slot per layer host index and a mark per slot, all atomic. The audio thread sets a
    value without any lock; the thread that holds the MIDI link's `dataLock` takes them into the
    edit buffer. A value set again before it was taken replaces the earlier one. */
class PendingLayerValues
{
public:
    PendingLayerValues() noexcept;

    /** Any thread: index 0 to 799, value 0 to 255. */
    void set (int index, int value) noexcept;

    /** The value waiting for an index, or -1 (a value is waiting while its mark is set). */
    int get (int index) const noexcept;

    /** A value is waiting for some index. */
    bool any() const noexcept;

    /** Forgets the value waiting for one index, or for all. */
    void forget (int index) noexcept;
    void forgetAll() noexcept;

    /** Hands each waiting value to `take (index, value)` in index order and forgets it. A value
        set again while this runs is either handed over now or stays marked for the next call
        (then handed over again, which the edit buffer takes as no change). */
    template <typename Take>
    void takeAll (Take&& take)
    {
        for (size_t word = 0; word < marks.size(); ++word)
            if (marks[word].load (std::memory_order_relaxed) != 0)
                handOver (word, marks[word].exchange (0, std::memory_order_acq_rel), take);
    }

    /** Hands each waiting value to `see (index, value)` in index order and leaves it waiting. Each
        mark word is read once, so a thread that looks at them all (a state being saved) does not
        take the marks' line from the audio thread's core for every index. */
    template <typename See>
    void forEach (See&& see) const
    {
        for (size_t word = 0; word < marks.size(); ++word)
            handOver (word, marks[word].load (std::memory_order_acquire), see);
    }

private:
    static constexpr int none = -1;
    static constexpr int count = kervex::link::numLayerHostParameters;

    /** The last value set for each index; it waits while the index's mark is set. */
    std::array<std::atomic<int>, count> values;
    std::array<std::atomic<juce::uint64>, (count + 63) / 64> marks;

    static constexpr juce::uint64 bitOf (int index) noexcept { return (juce::uint64) 1 << (index % 64); }

    /** Hands the value of each index marked in `bits`, one word of marks, to `to (index, value)`. */
    template <typename To>
    void handOver (size_t word, juce::uint64 bits, To& to) const
    {
        for (; bits != 0; bits &= bits - 1)
        {
            const int index = (int) word * 64 + __builtin_ctzll (bits);
            to (index, values[(size_t) index].load (std::memory_order_acquire));
        }
    }
};
