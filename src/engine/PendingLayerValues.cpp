#include "PendingLayerValues.h"

PendingLayerValues::PendingLayerValues() noexcept
{
    for (auto& value : values)
        value.store (none, std::memory_order_relaxed);

    for (auto& mark : marks)
        mark.store (0, std::memory_order_relaxed);
}

void PendingLayerValues::set (int index, int value) noexcept
{
    if (! juce::isPositiveAndBelow (index, count))
        return;

    // The value first, then its mark: whoever sees the mark finds the value (or a later one).
    values[(size_t) index].store (value, std::memory_order_release);
    marks[(size_t) index / 64].fetch_or (bitOf (index), std::memory_order_acq_rel);
}

int PendingLayerValues::get (int index) const noexcept
{
    // The slot, not the mark: a taker clears the mark before it stores the value, and empties the
    // slot only once the value is published.
    if (! juce::isPositiveAndBelow (index, count))
        return none;

    return values[(size_t) index].load (std::memory_order_acquire);
}

bool PendingLayerValues::any() const noexcept
{
    for (auto& mark : marks)
        if (mark.load (std::memory_order_acquire) != 0)
            return true;

    return false;
}

void PendingLayerValues::forget (int index) noexcept
{
    if (! juce::isPositiveAndBelow (index, count))
        return;

    // The mark first, then the value, as `set` writes them the other way round: a value set
    // meanwhile is either emptied here or lands after the mark was cleared and marks itself again.
    // Emptied first, a value set between the two would keep its slot with no mark: read back,
    // yet taken by no block.
    marks[(size_t) index / 64].fetch_and (~bitOf (index), std::memory_order_acq_rel);
    values[(size_t) index].store (none, std::memory_order_release);
}

void PendingLayerValues::forgetAll() noexcept
{
    // The marks first, as `forget` does.
    for (auto& mark : marks)
        mark.store (0, std::memory_order_release);

    for (auto& value : values)
        value.store (none, std::memory_order_release);
}
