// The waiting layer values, with a forget racing a set: whatever their order, a value that reads
// back is one a take will find.
#include "engine/PendingLayerValues.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace
{
constexpr int watchedIndex = 70;   // in the second word of marks
constexpr int valueSet = 9;

/** Whether a take hands over the value waiting for `watchedIndex`. */
bool markedForATake (const PendingLayerValues& values)
{
    bool seen = false;
    values.forEach ([&seen] (int i, int) { seen = seen || i == watchedIndex; });
    return seen;
}

/** Rounds of one thread leaving a value waiting, then setting it again the moment it reads no
    value waiting (as a host that reads before each set does), while this thread runs `forgetting`.
    Returns the rounds that left a value that reads back and that no take would find. */
int roundsLeavingAnUnmarkedValue (int rounds, const std::function<void (PendingLayerValues&)>& forgetting)
{
    PendingLayerValues values;
    std::atomic<int> go { -1 }, armed { -1 }, forgotten { -1 }, stopped { -1 };

    std::thread setter ([&]
    {
        for (int round = 0; round < rounds; ++round)
        {
            while (go.load() != round)
                std::this_thread::yield();

            values.set (watchedIndex, valueSet);
            armed.store (round);

            while (forgotten.load() != round)
                if (values.get (watchedIndex) != valueSet)
                    values.set (watchedIndex, valueSet);

            stopped.store (round);
        }
    });

    int unmarked = 0;

    for (int round = 0; round < rounds; ++round)
    {
        go.store (round);

        while (armed.load() != round)
            std::this_thread::yield();

        forgetting (values);
        forgotten.store (round);

        while (stopped.load() != round)
            std::this_thread::yield();

        if (values.get (watchedIndex) >= 0 && ! markedForATake (values))
            ++unmarked;

        // Each round starts with nothing waiting.
        values.takeAll ([] (int, int) {});
    }

    setter.join();
    return unmarked;
}

// A forget of one index leaves the set a few instructions' room; a forget of all, hundreds. The
// sanitizer passes look for what the threads touch, which a few rounds show.
#if KERVEX_SANITIZED_ALLOCATIONS
constexpr int forgetRounds = 10000, forgetAllRounds = 1000;
#else
constexpr int forgetRounds = 200000, forgetAllRounds = 20000;
#endif
} // namespace

TEST (PendingLayerValues, AValueSetAsItsIndexIsForgottenIsForgottenOrStaysMarked)
{
    const int unmarked = roundsLeavingAnUnmarkedValue (forgetRounds, [] (PendingLayerValues& values) { values.forget (watchedIndex); });
    EXPECT_EQ (unmarked, 0) << "of " << forgetRounds << " rounds";
}

TEST (PendingLayerValues, AValueSetAsAllAreForgottenIsForgottenOrStaysMarked)
{
    const int unmarked = roundsLeavingAnUnmarkedValue (forgetAllRounds, [] (PendingLayerValues& values) { values.forgetAll(); });
    EXPECT_EQ (unmarked, 0) << "of " << forgetAllRounds << " rounds";
}

TEST (PendingLayerValues, ATakeEmptiesOnlyTheSlotStillHoldingTheValueItTook)
{
    // A value set again while a take stores the one before stays waiting, marked.
    PendingLayerValues values;
    values.set (watchedIndex, 3);
    values.set (watchedIndex + 1, 4);

    values.takeAll ([&values] (int i, int) { if (i == watchedIndex) values.set (watchedIndex, 5); });
    EXPECT_EQ (values.get (watchedIndex), 5);
    EXPECT_TRUE (markedForATake (values));
    EXPECT_EQ (values.get (watchedIndex + 1), -1);

    int taken = -1;
    values.takeAll ([&taken] (int i, int value) { if (i == watchedIndex) taken = value; });
    EXPECT_EQ (taken, 5);
    EXPECT_FALSE (values.any());
    EXPECT_EQ (values.get (watchedIndex), -1);
}
