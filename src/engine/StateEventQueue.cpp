/*
 * Holds the newest events in a fixed ring, where slot (first + i) % capacity holds the i-th oldest
 * of `count`. A full ring drops its oldest event by advancing `first`, and takeAll copies the
 * events out in order and resets the ring.
 */
#include "StateEventQueue.h"

#include <algorithm>

// At least one slot, so no modulo below divides by zero.
StateEventQueue::StateEventQueue (int capacityToUse) : ring ((size_t) juce::jmax (1, capacityToUse))
{
}

void StateEventQueue::append (StateEvent event) noexcept
{
    const int size = capacity();

    if (count == size)
    {
        first = (first + 1) % size;
        --count;
    }

    ring[(size_t) ((first + count) % size)] = event;
    ++count;
}

void StateEventQueue::append (const StateEvent* events, int number) noexcept
{
    if (number <= 0)
        return;

    const int size = capacity();

    // Only the newest `size` can stay.
    if (number > size)
    {
        events += number - size;
        number = size;
    }

    const int dropped = juce::jmax (0, count + number - size);
    first = (first + dropped) % size;
    count -= dropped;

    const int end = (first + count) % size;
    // With capacity 8, end 6 and four events, two fill slots 6 and 7 and the other two wrap to
    // slots 0 and 1.
    const int firstRun = juce::jmin (number, size - end);
    std::copy (events, events + firstRun, ring.begin() + end);
    std::copy (events + firstRun, events + number, ring.begin());
    count += number;
}

void StateEventQueue::takeAll (juce::Array<StateEvent>& out)
{
    const int size = capacity();

    for (int i = 0; i < count; ++i)
        out.add (ring[(size_t) ((first + i) % size)]);

    first = 0;
    count = 0;
}

void StateEventQueue::clear() noexcept
{
    first = 0;
    count = 0;
}

void StateEventQueue::swapWith (StateEventQueue& other) noexcept
{
    ring.swap (other.ring);
    std::swap (first, other.first);
    std::swap (count, other.count);
}
