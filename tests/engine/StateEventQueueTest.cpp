#include "engine/StateEventQueue.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
std::vector<StateEvent> queuedEvents (StateEventQueue& queue)
{
    juce::Array<StateEvent> out;
    queue.takeAll (out);
    return { out.begin(), out.end() };
}

std::vector<StateEvent> eventRun (StateEvent from, int count)
{
    std::vector<StateEvent> events;
    for (int i = 0; i < count; ++i)
        events.push_back (from + (StateEvent) i);
    return events;
}
} // namespace

// Appending a run at once keeps what appending each in turn keeps, in the same order, wherever
// the ring's start lies and however far the run overflows it.
TEST (StateEventQueue, ARunAppendedAtOnceKeepsWhatAppendingEachInTurnKeeps)
{
    // `before` events are appended one by one first: past the capacity they move the ring's start.
    struct Case { int capacity, before, run; };
    const Case cases[] = {
        { 8, 0, 5 },     // into an empty ring
        { 8, 3, 5 },     // fills it exactly
        { 8, 6, 5 },     // drops the three oldest
        { 8, 13, 4 },    // the start has moved: the drops wrap, and so does the run
        { 8, 10, 8 },    // a whole ring's run after the start has moved
        { 8, 12, 3 },
        { 8, 5, 11 },    // longer than the ring: only its newest eight stay
        { 8, 8, 1 },     // full: one drops one
        { 1, 1, 3 },
        { 8, 4, 0 },     // nothing appended
    };

    for (const auto& c : cases)
    {
        StateEventQueue atOnce (c.capacity), eachInTurn (c.capacity);

        for (auto event : eventRun (100, c.before))
        {
            atOnce.append (event);
            eachInTurn.append (event);
        }

        const auto run = eventRun (200, c.run);
        atOnce.append (run.data(), (int) run.size());
        for (auto event : run)
            eachInTurn.append (event);

        const auto label = "capacity " + std::to_string (c.capacity) + ", " + std::to_string (c.before)
                         + " before, run of " + std::to_string (c.run);
        EXPECT_EQ (atOnce.size(), eachInTurn.size()) << label;

        // The ring works on after it: the next event follows the run.
        atOnce.append ((StateEvent) 300);
        eachInTurn.append ((StateEvent) 300);
        EXPECT_EQ (queuedEvents (atOnce), queuedEvents (eachInTurn)) << label;
    }
}
