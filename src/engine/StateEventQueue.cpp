#include "StateEventQueue.h"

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
