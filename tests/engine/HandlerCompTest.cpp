/*
 * Tests the parameter-change queue that other threads post to: values with their indices, and
 * gesture begins and ends, each kept in posting order until taken. A post sends a change message
 * only while a listener is attached. That listener's single callback takes everything pending,
 * including entries posted before it was added. Takes may run while other threads post, and the
 * takes that fill an array replace what the array held.
 */
#include "engine/HandlerComp.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
// Takes everything from the queue that calls it, as the processor does.
struct Drain final : juce::ChangeListener
{
    // Counts callbacks so the tests can check that several posts collapse into one change message,
    // and takes all three kinds each time so nothing is left for a later dispatch.
    void changeListenerCallback (juce::ChangeBroadcaster* source) override
    {
        ++callbacks;
        auto& queue = *static_cast<HandlerComp*> (source);
        juce::Array<int> indices;
        juce::Array<float> newValues;
        queue.takeValues (indices, newValues);
        valueIndices.addArray (indices);
        values.addArray (newValues);
        begins.addArray (queue.takeGestureBegins());
        ends.addArray (queue.takeGestureEnds());
    }

    int callbacks = 0;
    juce::Array<int> valueIndices, begins, ends;
    juce::Array<float> values;
};
} // namespace

TEST (HandlerComp, PostsBeforeTheCallbackAreAllTakenByItInOrder)
{
    HandlerComp queue;
    Drain drain;
    queue.addChangeListener (&drain);

    queue.postGestureBegin (12);
    queue.postValue (12, 0.25f);
    queue.postValue (800, 1.0f);
    queue.postValue (12, 0.5f);
    queue.postGestureEnd (12);
    // Five posts before one dispatch collapse into one change message, and the callback's takes
    // keep posting order, including the repeated index 12.
    queue.dispatchPendingMessages();

    EXPECT_EQ (drain.callbacks, 1);
    EXPECT_EQ (drain.valueIndices, (juce::Array<int> { 12, 800, 12 }));
    EXPECT_EQ (drain.values, (juce::Array<float> { 0.25f, 1.0f, 0.5f }));
    EXPECT_EQ (drain.begins, (juce::Array<int> { 12 }));
    EXPECT_EQ (drain.ends, (juce::Array<int> { 12 }));

    queue.dispatchPendingMessages();
    EXPECT_EQ (drain.callbacks, 1) << "nothing more is pending";
    queue.removeChangeListener (&drain);
}

TEST (HandlerComp, WithoutListenerEntriesStayQueued)
{
    HandlerComp queue;
    queue.postValue (3, 0.75f);
    queue.postGestureBegin (3);

    Drain drain;
    queue.addChangeListener (&drain);
    // The two posts above came while no listener was attached, so no message is pending even
    // though the entries are.
    queue.dispatchPendingMessages();
    EXPECT_EQ (drain.callbacks, 0) << "no change message was sent without a listener";

    // This post, made with the listener in place, triggers the callback, which also takes the two
    // entries left from before.
    queue.postValue (4, 0.125f);
    queue.dispatchPendingMessages();
    EXPECT_EQ (drain.callbacks, 1);
    EXPECT_EQ (drain.valueIndices, (juce::Array<int> { 3, 4 }));
    EXPECT_EQ (drain.values, (juce::Array<float> { 0.75f, 0.125f }));
    EXPECT_EQ (drain.begins, (juce::Array<int> { 3 }));
    queue.removeChangeListener (&drain);
}

TEST (HandlerComp, PostsFromOtherThreadsKeepEachIndexWithItsValue)
{
    HandlerComp queue;
    const int perThread = 5000;
    std::atomic<int> done { 0 };

    auto poster = [&] (int base)
    {
        for (int i = 0; i < perThread; ++i)
            queue.postValue (base + i, (float) (base + i));
        ++done;
    };

    // The index ranges 0 to 4999 and 100000 to 104999 never overlap, so each taken index tells
    // which thread posted it, and each value equals its own index.
    std::thread midiThread (poster, 0), audioThread (poster, 100000);
    juce::Array<int> indices, taken;
    juce::Array<float> values;
    bool paired = true;
    int lastFromMidi = -1, lastFromAudio = -1;
    bool ordered = true;

    auto take = [&]
    {
        queue.takeValues (indices, values);
        for (int i = 0; i < indices.size(); ++i)
        {
            // A value that is not the float of its index would mean an index and a value from
            // different posts were paired.
            paired = paired && (float) indices[i] == values[i];
            // Each thread posts rising indices, so within one thread's range every taken index
            // must exceed the last one taken.
            auto& last = indices[i] < 100000 ? lastFromMidi : lastFromAudio;
            ordered = ordered && indices[i] > last;
            last = indices[i];
            taken.add (indices[i]);
        }
    };

    // Takes while both threads still post; the final take after joining collects the rest, so the
    // count must be exactly both threads' posts.
    while (done < 2)
        take();

    midiThread.join();
    audioThread.join();
    take();

    EXPECT_TRUE (paired);
    EXPECT_TRUE (ordered);
    EXPECT_EQ (taken.size(), 2 * perThread);
}

TEST (HandlerComp, SwappingTakesReplaceTheArraysContentsInPostingOrder)
{
    HandlerComp queue;
    // Both arrays start non-empty, so the checks show that their old contents are dropped, not
    // kept.
    juce::Array<int> begins { 99 }, ends { 98, 97 };

    queue.postGestureBegin (4);
    queue.postGestureBegin (210);
    queue.postGestureEnd (4);
    queue.takeGestureBegins (begins);
    queue.takeGestureEnds (ends);

    EXPECT_EQ (begins, (juce::Array<int> { 4, 210 }));
    EXPECT_EQ (ends, (juce::Array<int> { 4 }));

    // The same arrays again: what the queue holds now, and nothing of the last take.
    queue.postGestureEnd (210);
    queue.takeGestureBegins (begins);
    queue.takeGestureEnds (ends);

    EXPECT_TRUE (begins.isEmpty());
    EXPECT_EQ (ends, (juce::Array<int> { 210 }));
    // The take that returns an array finds nothing, because the take above already removed the
    // end.
    EXPECT_TRUE (queue.takeGestureEnds().isEmpty());
}
