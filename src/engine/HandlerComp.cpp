/*
 * Each post appends under `queueLock` and then sends a change message with the lock released. Each
 * take clears the caller's arrays and swaps them with the queue's under the lock, so one hold
 * empties the queue whole.
 */
#include "HandlerComp.h"

HandlerComp::HandlerComp() = default;

HandlerComp::~HandlerComp() = default;

void HandlerComp::postValue (int index, float value)
{
    {
        const juce::ScopedLock guard (queueLock);
        values.add (value);
        valueIndices.add (index);
    }

    // Sent after the lock is released, so posting threads hold the lock only for the append.
    sendChangeMessage();
}

void HandlerComp::postGestureBegin (int index)
{
    {
        const juce::ScopedLock guard (queueLock);
        gestureBegins.add (index);
    }

    sendChangeMessage();
}

void HandlerComp::postGestureEnd (int index)
{
    {
        const juce::ScopedLock guard (queueLock);
        gestureEnds.add (index);
    }

    sendChangeMessage();
}

void HandlerComp::takeValues (juce::Array<int>& indices, juce::Array<float>& valuesOut)
{
    // Cleared before locking, keeping their allocation, so the queue gets empty storage that has
    // already grown.
    indices.clearQuick();
    valuesOut.clearQuick();

    const juce::ScopedLock guard (queueLock);
    indices.swapWith (valueIndices);
    valuesOut.swapWith (values);
}

juce::Array<int> HandlerComp::takeGestureBegins()
{
    // A new array has no storage, so the queue starts again from nothing.
    juce::Array<int> taken;
    takeGestureBegins (taken);
    return taken;
}

juce::Array<int> HandlerComp::takeGestureEnds()
{
    juce::Array<int> taken;
    takeGestureEnds (taken);
    return taken;
}

void HandlerComp::takeGestureBegins (juce::Array<int>& out)
{
    out.clearQuick();

    const juce::ScopedLock guard (queueLock);
    out.swapWith (gestureBegins);
}

void HandlerComp::takeGestureEnds (juce::Array<int>& out)
{
    out.clearQuick();

    const juce::ScopedLock guard (queueLock);
    out.swapWith (gestureEnds);
}
