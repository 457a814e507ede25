/*
 * Checks how state events are packed into 64-bit words and how MidiCntrState queues and announces
 * them. The packing tests compare stateEvent::pack with hand-built shifts and read each field
 * back. The queue tests post events, then read them back with takeStateEvents to check posting
 * order, dropping of the oldest at capacity, the narrow posters' range filter, listener order and
 * discarding. Two threaded tests post from two threads while the test thread takes events or adds
 * and removes listeners, checking per-thread order, exact counts and that a removed listener gets
 * no further calls.
 */
#include "LinkTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace linktest;

namespace
{
// Appends its id to a shared vector on each call, so a test can read the order in which several
// listeners were told.
struct RecordingListener final : MidiCntrStateListener
{
    RecordingListener (std::vector<int>& calls, int id) : order (calls), name (id) {}
    void midiCntrStateChanged (MidiCntrState&) override { order.push_back (name); }
    std::vector<int>& order;
    int name;
};

// The count is atomic because the threaded tests read it while other threads post.
struct CountingListener final : MidiCntrStateListener
{
    void midiCntrStateChanged (MidiCntrState&) override { ++calls; }
    std::atomic<int> calls { 0 };
};
} // namespace

TEST (StateEvent, PacksEachFieldInItsBits)
{
    // The expected words give the layout: type from bit 44, channel from bit 28, data1 from bit 16
    // and data2 in the low bits. For example, type 16, channel 1, 60, 100 gives (16 << 44) | (1 <<
    // 28) | (60 << 16) | 100.
    struct Case { juce::uint64 type; int channel, data1, data2; juce::uint64 expected; };
    const Case cases[] = {
        { 16, 1, 60, 100, (16ull << 44) | (1ull << 28) | (60ull << 16) | 100ull },
        { 17, 15, 127, 0, (17ull << 44) | (15ull << 28) | (127ull << 16) },
        { 18, 16, 1, 64, (18ull << 44) | (1ull << 16) | 64ull },   // channel 16 is kept as 0
        { 23, 0, 4095, 255, (23ull << 44) | (4095ull << 16) | 255ull },
        { 37, 0, 3, 127, (37ull << 44) | (3ull << 16) | 127ull },
        { 48, 0, 0, 49, (48ull << 44) | 49ull },
    };

    for (auto& c : cases)
    {
        const auto event = stateEvent::pack (c.type, c.channel, c.data1, c.data2);
        EXPECT_EQ (event, c.expected) << "type " << c.type;
        EXPECT_EQ (stateEvent::typeOf (event), c.type);
        EXPECT_EQ (stateEvent::data1Of (event), c.data1);
        EXPECT_EQ (stateEvent::data2Of (event), c.data2);
        // The channel field keeps the channel modulo 16, so channel 16 reads back as 0 and 15
        // stays 15.
        EXPECT_EQ (stateEvent::channelFieldOf (event), c.channel % 16);
        // Bits 32 to 43 lie between the channel field and the type and must never be set.
        EXPECT_EQ (event & 0x00000FFF00000000ull, 0u) << "bits 32 to 43 stay zero";
    }
}

TEST (StateEvent, NoValueSpillsIntoAnotherField)
{
    // Out-of-range channels and data, negative ones included, change only their own field.
    for (int channel : { -1, 17, 255, 1 << 20 })
        for (int data1 : { -1, 4096, 70000 })
        {
            // A negative data1 such as -1 has every high bit set as an int. The type must still
            // read 17 and the gap must stay zero, so pack has to narrow each value to its own
            // field.
            const auto event = stateEvent::pack (17, channel, data1, 0);
            EXPECT_EQ (stateEvent::typeOf (event), 17u) << channel << " " << data1;
            EXPECT_EQ (event & 0x00000FFF00000000ull, 0u);
        }

    // The same holds for data2: -1 must not reach the type bits.
    EXPECT_EQ (stateEvent::typeOf (stateEvent::pack (18, 3, 7, -1)), 18u);
}

TEST (MidiCntrStateEvents, ListenersAreToldLastRegisteredFirstAndOnceEach)
{
    TestPlatform platform;
    MidiCntrState link (platform.services());
    std::vector<int> calls;
    RecordingListener a (calls, 1), b (calls, 2);

    link.addListener (&a);
    link.addListener (&b);
    // A listener added twice is still told only once per post.
    link.addListener (&a);   // already there: stays one entry

    link.postEvent (StateEventType::editBufferLoaded);
    // b was registered last, so it is told first.
    EXPECT_EQ (calls, (std::vector<int> { 2, 1 }));

    calls.clear();
    link.removeListener (&b);
    link.postEvent (StateEventType::modeChanged, 0, 0, tetraComboMode);
    EXPECT_EQ (calls, (std::vector<int> { 1 }));

    // Events stay queued after their listeners are told, and come out oldest first.
    const auto events = link.takeStateEvents();
    ASSERT_EQ (events.size(), 2);
    EXPECT_EQ (stateEvent::typeOf (events[0]), (juce::uint64) StateEventType::editBufferLoaded);
    EXPECT_EQ (stateEvent::typeOf (events[1]), (juce::uint64) StateEventType::modeChanged);
    EXPECT_EQ (stateEvent::data2Of (events[1]), tetraComboMode);
    EXPECT_TRUE (link.takeStateEvents().isEmpty()) << "taking empties the queue";
}

TEST (MidiCntrStateEvents, EventsPostedWithoutListenerWaitForTheNextTake)
{
    TestPlatform platform;
    MidiCntrState link (platform.services());

    // With no listener registered, posts are still queued, each keeping its channel and data1.
    for (int note = 60; note < 64; ++note)
        link.postEvent (StateEventType::noteOn, 2, note, 100);

    const auto events = link.takeStateEvents();
    ASSERT_EQ (events.size(), 4);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (stateEvent::data1Of (events[i]), 60 + i);
        EXPECT_EQ (stateEvent::channelFieldOf (events[i]), 2);
    }
}

TEST (MidiCntrStateEvents, NarrowPostersDropNumbersAbove127)
{
    TestPlatform platform;
    MidiCntrState link (platform.services());
    CountingListener listener;
    link.addListener (&listener);

    // Numbers outside 0 to 127 are dropped by these posters, so no listener is told and nothing is
    // queued.
    link.postNoteOffEvent (1, 128);
    link.postNoteOffEvent (1, -1);
    link.postControllerEvent (1, 128, 5);
    link.postControllerEvent (1, -3, 5);
    EXPECT_EQ (listener.calls.load(), 0);
    EXPECT_TRUE (link.takeStateEvents().isEmpty());

    // Channels 8 to 15 keep their type; channel 16 reads 0.
    for (int channel : { 8, 12, 15, 16 })
    {
        // Each channel posts a note-off (type 17) and then a controller (type 18), so even
        // positions hold note-offs and odd positions hold controllers.
        link.postNoteOffEvent (channel, 127);
        link.postControllerEvent (channel, 1, 90);
    }

    const auto events = link.takeStateEvents();
    ASSERT_EQ (events.size(), 8);
    EXPECT_EQ (listener.calls.load(), 8);
    for (int i = 0; i < 8; i += 2)
    {
        EXPECT_EQ (stateEvent::typeOf (events[i]), 17u);
        EXPECT_EQ (stateEvent::data1Of (events[i]), 127);
        EXPECT_EQ (stateEvent::data2Of (events[i]), 0);
        EXPECT_EQ (stateEvent::typeOf (events[i + 1]), 18u);
        EXPECT_EQ (stateEvent::data1Of (events[i + 1]), 1);
        EXPECT_EQ (stateEvent::data2Of (events[i + 1]), 90);
    }
    // Position 6 is channel 16's note-off, whose field wraps to 0. Position 4 is channel 15's
    // note-off, which keeps 15.
    EXPECT_EQ (stateEvent::channelFieldOf (events[6]), 0);
    EXPECT_EQ (stateEvent::channelFieldOf (events[4]), 15);
}

TEST (MidiCntrStateEvents, AFullQueueDropsTheOldestEvents)
{
    TestPlatform platform;
    MidiCntrState link (platform.services());
    // The capacity is read from the queue itself, so the test follows whatever size it has.
    const int capacity = link.stateEvents.capacity();
    const int extra = 100;

    // Each event carries its number in data1 (high part) and data2 (low part).
    for (int i = 0; i < capacity + extra; ++i)
        link.postEvent (StateEventType::parameterValue, 0, i >> 8, i & 0xFF);

    const auto events = link.takeStateEvents();
    ASSERT_EQ (events.size(), capacity);
    for (int i = 0; i < capacity; ++i)
    {
        // The number is rebuilt as data1 << 8 | data2. After capacity + 100 posts, the oldest 100
        // are gone, so position i holds number 100 + i.
        const int number = (stateEvent::data1Of (events[i]) << 8) | stateEvent::data2Of (events[i]);
        ASSERT_EQ (number, extra + i) << "position " << i;
    }

    link.postEvent (StateEventType::presetChanged);
    EXPECT_EQ (link.takeStateEvents().size(), 1) << "the queue works on after dropping";
}

TEST (MidiCntrStateEvents, PostsFromSeveralThreadsAreTakenOnceInTheirOrder)
{
    TestPlatform platform;
    MidiCntrState link (platform.services());
    CountingListener listener;
    link.addListener (&listener);

    const int perThread = 3000;
    std::atomic<bool> go { false };
    std::atomic<int> postersDone { 0 };
    // Each poster spins until go is set, so both start together. It passes its thread number as
    // the channel, so the taker can tell the two sources apart.
    auto poster = [&] (int thread)
    {
        while (! go)
            std::this_thread::yield();
        for (int i = 0; i < perThread; ++i)
            link.postEvent (StateEventType::parameterValue, thread, i >> 8, i & 0xFF);
        ++postersDone;
    };

    std::thread midiThread (poster, 1), audioThread (poster, 2);
    // Indexed by the channel field, which is 1 or 2, so slot 0 is never used.
    std::vector<int> next (3, 0);
    bool ordered = true;
    int taken = 0;

    auto takeAll = [&]
    {
        for (auto event : link.takeStateEvents())
        {
            const int thread = stateEvent::channelFieldOf (event);
            const int number = (stateEvent::data1Of (event) << 8) | stateEvent::data2Of (event);
            // Each thread's numbers must arrive consecutively from 0. A missing, repeated or
            // reordered event clears the ordered flag.
            ordered = ordered && number == next[(size_t) thread];
            next[(size_t) thread] = number + 1;
            ++taken;
        }
    };

    // The message thread takes while the others post.
    go = true;
    // Taking goes on only while a poster is still running. The take after the joins collects
    // whatever was queued last.
    while (postersDone < 2)
    {
        takeAll();
        std::this_thread::yield();
    }

    midiThread.join();
    audioThread.join();
    takeAll();

    EXPECT_TRUE (ordered);
    // Together with the order check, this shows every post was taken exactly once.
    EXPECT_EQ (taken, 2 * perThread);
    EXPECT_EQ (listener.calls.load(), 2 * perThread);
}

TEST (MidiCntrStateEvents, UnheardEventsAreDroppedOnlyWhileNoListenerIsRegistered)
{
    TestPlatform platform;
    MidiCntrState link (platform.services());
    CountingListener listener;

    link.postEvent (StateEventType::modeChanged, 0, 0, tetraComboMode);
    link.postEvent (StateEventType::editBufferLoaded);
    EXPECT_EQ (link.getNumListeners(), 0);
    // With no listener registered, the discard empties the queue.
    link.discardUnheardStateEvents();
    EXPECT_TRUE (link.takeStateEvents().isEmpty());

    // A registered listener will take what is queued: nothing is dropped.
    link.addListener (&listener);
    EXPECT_EQ (link.getNumListeners(), 1);
    link.postEvent (StateEventType::editBufferLoaded);
    // With a listener registered, the discard keeps the queued event.
    link.discardUnheardStateEvents();
    EXPECT_EQ (link.takeStateEvents().size(), 1);

    // The queue works on after a clear.
    link.removeListener (&listener);
    link.postEvent (StateEventType::presetChanged);
    // Once the listener has been removed, presetChanged is dropped here, and only globalsReceived,
    // posted afterwards, remains.
    link.discardUnheardStateEvents();
    link.postEvent (StateEventType::globalsReceived);
    const auto events = link.takeStateEvents();
    ASSERT_EQ (events.size(), 1);
    EXPECT_EQ (stateEvent::typeOf (events[0]), (juce::uint64) StateEventType::globalsReceived);
}

TEST (MidiCntrStateEvents, AListenerRemovedWhileAnotherThreadPostsIsNeverCalledAgain)
{
    // Two threads post all the time. Each round a listener joins a permanent one, is called at
    // least once, is removed and, a moment later, freed. Once removeListener has returned it must
    // not be called: a call meanwhile is counted, a call after it was freed reads freed memory
    // (which the address sanitizer reports).
    TestPlatform platform;
    MidiCntrState link (platform.services());
    CountingListener permanent;
    link.addListener (&permanent);

    // Counts every call, and counts a call as late once the test has marked it removed.
    struct RoundListener final : MidiCntrStateListener
    {
        explicit RoundListener (std::atomic<int>& lateCalls) : late (lateCalls) {}

        void midiCntrStateChanged (MidiCntrState&) override
        {
            if (removed)
                ++late;
            ++calls;
        }

        std::atomic<int>& late;
        std::atomic<int> calls { 0 };
        std::atomic<bool> removed { false };
    };

    std::atomic<bool> stop { false };
    std::atomic<int> late { 0 };
    auto poster = [&]
    {
        while (! stop)
            link.postEvent (StateEventType::noteOn, 1, 60, 100);
    };
    std::thread midiThread (poster), audioThread (poster);

    constexpr int rounds = 3000;
    for (int round = 0; round < rounds; ++round)
    {
        auto listener = std::make_unique<RoundListener> (late);
        link.addListener (listener.get());

        // Waiting for a first call shows that the posters had reached this listener before it is
        // removed.
        while (listener->calls == 0)
            std::this_thread::yield();

        link.removeListener (listener.get());
        // The flag is set only after removeListener has returned, so any call that sees it came
        // after that return.
        listener->removed = true;

        // The yields give a straggling call time to happen before the listener is freed at the end
        // of the round.
        for (int spin = 0; spin < 100; ++spin)
            std::this_thread::yield();
    }

    stop = true;
    midiThread.join();
    audioThread.join();

    EXPECT_EQ (late.load(), 0) << "calls after removeListener returned";
    // Each round waits for at least one call while the permanent listener is registered too, so
    // its count must exceed the number of rounds.
    EXPECT_GT (permanent.calls.load(), rounds) << "the permanent listener is told throughout";
}
