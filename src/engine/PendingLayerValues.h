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

    /** The value waiting for an index, or -1. */
    int get (int index) const noexcept;

    /** A value is waiting for some index. */
    bool any() const noexcept;

    /** Forgets the value waiting for one index, or for all. */
    void forget (int index) noexcept;
    void forgetAll() noexcept;

    /** Hands each waiting value to `take (index, value)` in index order and forgets it. */
    template <typename Take>
    void takeAll (Take&& take)
    {
        for (size_t word = 0; word < marks.size(); ++word)
        {
            auto bits = marks[word].exchange (0, std::memory_order_acq_rel);

            while (bits != 0)
            {
                const int bit = __builtin_ctzll (bits);
                bits &= bits - 1;

                const int index = (int) word * 64 + bit;
                const int value = values[(size_t) index].exchange (none, std::memory_order_acq_rel);

                if (value != none)
                    take (index, value);
            }
        }
    }

private:
    static constexpr int none = -1;
    static constexpr int count = kervex::link::numLayerHostParameters;

    std::array<std::atomic<int>, count> values;
    std::array<std::atomic<juce::uint64>, (count + 63) / 64> marks;
};
